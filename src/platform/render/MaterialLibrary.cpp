/*
 * Hands out shared materials from one map that lives as long as the program. Find returns the
 * stored entry, or builds a white material, fills it from its JSON file and stores it; each JSON
 * property is sorted by its value's type and its key's ending.
 */
#include "platform/render/MaterialLibrary.h"

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/render/TextureLibrary.h"

namespace render {

namespace {

// Takes 2 to 4 numbers and writes out only on success. Missing components stay 0, 0, 1, so [0.8,
// 0.1, 0.1] becomes an opaque colour.
bool ReadVector(const nlohmann::json& j, glm::vec4& out) {
  if (!j.is_array() || j.size() < 2 || j.size() > 4) return false;
  glm::vec4 v(0.0f, 0.0f, 0.0f, 1.0f);
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    v[static_cast<int>(i)] = j[i].get<float>();
  }
  out = v;
  return true;
}

void ReadMaterial(Material& m, const nlohmann::json& data) {
  if (!data.is_object()) {
    engine::Log::Warning("material " + m.Name() + ": not an object, left white");
    return;
  }
  for (const auto& [key, value] : data.items()) {
    glm::vec4 v;
    // Splits at the last underscore: "_MainTex_offset" gives "_MainTex" and "_offset".
    const auto suffix = key.rfind('_');
    if (value.is_number()) {
      m.SetFloat(key, value.get<float>());
    } else if (value.is_string()) {
      m.SetTexture(key, TextureLibrary::Find(value.get<std::string>()));
    } else if (suffix != std::string::npos && key.substr(suffix) == "_offset" && ReadVector(value, v)) {
      m.SetTextureOffset(key.substr(0, suffix), glm::vec2(v));
    } else if (suffix != std::string::npos && key.substr(suffix) == "_scale" && ReadVector(value, v)) {
      m.SetTextureScale(key.substr(0, suffix), glm::vec2(v));
    } else if (ReadVector(value, v) && value.size() >= 3) {
      m.SetColor(key, v);
    } else {
      engine::Log::Warning("material " + m.Name() + ": property " + key + " not understood");
    }
  }
}

} // namespace

std::map<std::string, std::shared_ptr<Material>>& MaterialLibrary::Entries() {
  static std::map<std::string, std::shared_ptr<Material>> entries;
  return entries;
}

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) {
  auto& entries = Entries();
  if (auto it = entries.find(name); it != entries.end()) return it->second;
  auto m = std::make_shared<Material>(name);
  if (engine::Assets::Exists("materials/" + name))
    if (auto data = engine::Assets::LoadJson("materials/" + name)) ReadMaterial(*m, *data);
  // Stored even when no file was found or read, so later calls get this same white material
  // without trying the disk again.
  entries[name] = m;
  return m;
}

void MaterialLibrary::Add(std::shared_ptr<Material> material) {
  // The name is read before the pointer moves, since std::move alone changes nothing. Holders of a
  // replaced material keep the old one.
  if (material) Entries()[material->Name()] = std::move(material);
}

bool MaterialLibrary::Has(const std::string& name) { return Entries().count(name) != 0; }

void MaterialLibrary::Forget() { Entries().clear(); }

} // namespace render
