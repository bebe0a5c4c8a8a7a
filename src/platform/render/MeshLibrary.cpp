/*
 * Turns a mesh name into one shared Mesh, built when first asked for and served from a map
 * afterwards. Find tries the map, then the primitives, then a JSON file, which either lofts a car
 * shape or appends other library meshes through Find again. The result, null included, is stored
 * under the name. Meshes built here carry a remake function that can produce their vertices again.
 */
#include "platform/render/MeshLibrary.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/CarMeshBuilder.h"
#include "platform/render/Primitives.h"

namespace render {

namespace {

// A primitive by name; the same function makes its vertices again when they were let go.
std::shared_ptr<Mesh> Builtin(const std::string& name) {
  // Lambdas without captures convert to this plain pointer and still apply default arguments such
  // as Cylinder's segment count.
  Mesh (*make)() = nullptr;
  if (name == "Box" || name == "Cube") make = [] { return Primitives::Box(); };
  else if (name == "Cylinder") make = [] { return Primitives::Cylinder(); };
  else if (name == "Plane") make = [] { return Primitives::Plane(); };
  else if (name == "Ramp") make = [] { return Primitives::Ramp(); };
  else if (name == "Wheel") make = [] { return Primitives::Wheel(); };
  else if (name == "Sphere") make = [] { return Primitives::Sphere(); };
  else if (name == "CarBody") make = [] { return Primitives::CarBody(); };
  else if (name == "Building") make = [] { return Primitives::Building(); };
  if (!make) return nullptr;
  auto mesh = std::make_shared<Mesh>(make());
  mesh->SetRemake(make);
  return mesh;
}

// All or nothing: a wrong length or one element that is not a number gives the whole fallback, so
// [1, 2] never half fills a vector.
glm::vec3 Vec3(const nlohmann::json& j, glm::vec3 fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  for (const auto& e : j)
    if (!e.is_number()) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

glm::vec4 Vec4(const nlohmann::json& j, glm::vec4 fallback) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return fallback;
  // Starts at one so that three numbers leave alpha at 1: [0.3, 0.3, 0.3] becomes (0.3, 0.3, 0.3,
  // 1).
  glm::vec4 v(1.0f);
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return fallback;
    v[static_cast<int>(i)] = j[i].get<float>();
  }
  return v;
}

} // namespace

std::map<std::string, std::shared_ptr<Mesh>>& MeshLibrary::Entries() {
  static std::map<std::string, std::shared_ptr<Mesh>> entries;
  return entries;
}

std::shared_ptr<Mesh> MeshLibrary::Find(const std::string& name) { return Find(name, 0); }

std::shared_ptr<Mesh> MeshLibrary::Find(const std::string& name, int depth) {
  auto& entries = Entries();
  // A stored null counts as found, so an unknown name is not searched for or logged again until
  // Add replaces it or Forget clears the map.
  if (auto it = entries.find(name); it != entries.end()) return it->second;
  std::shared_ptr<Mesh> mesh = Builtin(name);
  if (!mesh) mesh = Assemble(name, depth);
  if (!mesh) engine::Log::Warning("mesh not found: " + name);
  entries[name] = mesh;
  return mesh;
}

std::shared_ptr<Mesh> MeshLibrary::Loft(const std::string& name, const nlohmann::json& data) {
  const auto& shape = data["carShape"];
  const auto& part = data.contains("part") ? data["part"] : nlohmann::json();
  const auto which = part.is_string() ? CarMeshBuilder::PartNamed(part.get<std::string>()) : std::nullopt;
  if (!shape.is_string() || !which) {
    engine::Log::Warning("mesh " + name + ": a car shape needs the shape's name and a known part");
    return nullptr;
  }
  const CarMeshBuilder::Part lofted = *which;
  // Captures copies, not references into the JSON, because the function outlives this call; each
  // remake loads the shape again.
  auto make = [shapeName = shape.get<std::string>(), lofted] {
    return CarMeshBuilder::Build(CarShape::Load(shapeName), lofted);
  };
  auto mesh = std::make_shared<Mesh>(make());
  mesh->SetName(name);
  mesh->SetRemake(make);
  return mesh;
}

std::shared_ptr<Mesh> MeshLibrary::Assemble(const std::string& name, int depth) {
  // Ends the recursion when files name each other in a circle: the mesh asked for has depth 0 and
  // each nested part adds one, so nine levels pass and the tenth is refused.
  if (depth > 8) {
    engine::Log::Warning("mesh " + name + ": parts nest too deep");
    return nullptr;
  }
  const std::string path = "meshes/" + name;
  if (!engine::Assets::Exists(path)) return nullptr;
  const auto data = engine::Assets::LoadJson(path);
  if (data && data->is_object() && data->contains("carShape")) return Loft(name, *data);
  if (!data || !data->is_object() || !(*data)["parts"].is_array()) {
    engine::Log::Warning("mesh " + name + ": no parts list");
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>(name);
  for (const auto& part : (*data)["parts"]) {
    if (!part.is_object() || !part.contains("mesh") || !part["mesh"].is_string()) {
      engine::Log::Warning("mesh " + name + ": a part names no mesh");
      continue;
    }
    const auto piece = Find(part["mesh"].get<std::string>(), depth + 1);
    if (!piece) continue;
    const glm::vec3 position = Vec3(part.value("position", nlohmann::json()), glm::vec3(0.0f));
    const glm::vec3 rotation = Vec3(part.value("rotation", nlohmann::json()), glm::vec3(0.0f));
    const glm::vec3 scale = Vec3(part.value("scale", nlohmann::json()), glm::vec3(1.0f));
    const glm::vec4 color = Vec4(part.value("color", nlohmann::json()), glm::vec4(1.0f));
    // Applied right to left: scale, rotate, then move. Unrotated, with scale (2, 1, 4) and
    // position (0, 0.5, 0), the corner (0.5, 0.5, 0.5) lands at (1, 1, 2).
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), position) *
                        glm::mat4_cast(engine::Transform::FromEuler(rotation)) * glm::scale(glm::mat4(1.0f), scale);
    mesh->Append(*piece, m, color);
  }
  // Two-sided: every triangle again the other way round, so the mesh also looks right drawn
  // mirrored (a negative scale) or from inside.
  if (data->value("twoSided", false)) {
    auto& indices = mesh->Indices();
    // The count is taken before the list grows, so the added triangles are not turned again; 0, 1,
    // 2 gains 0, 2, 1.
    const std::size_t n = indices.size();
    for (std::size_t i = 0; i + 2 < n; i += 3) {
      const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
      indices.insert(indices.end(), {a, c, b});
    }
    mesh->Changed();
  }
  // Put together again from the file when its vertices were let go.
  mesh->SetRemake([name, depth] {
    // Assemble, not Find, which would return the mesh already stored under this name.
    const std::shared_ptr<Mesh> again = Assemble(name, depth);
    return again ? Mesh(*again) : Mesh(name);
  });
  return mesh;
}

void MeshLibrary::Add(const std::string& name, std::shared_ptr<Mesh> mesh) { Entries()[name] = std::move(mesh); }

// Drops only the library's references; a renderer holding a mesh keeps it.
void MeshLibrary::Forget() { Entries().clear(); }

} // namespace render
