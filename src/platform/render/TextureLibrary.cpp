#include "platform/render/TextureLibrary.h"

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteSynth.h"

namespace render {

std::map<std::string, std::shared_ptr<Texture>>& TextureLibrary::Entries() {
  static std::map<std::string, std::shared_ptr<Texture>> entries;
  return entries;
}

std::shared_ptr<Texture> TextureLibrary::Find(const std::string& resourcePath) {
  auto& entries = Entries();
  if (auto it = entries.find(resourcePath); it != entries.end()) return it->second;
  std::shared_ptr<Texture> texture;
  // Pictures from files and drawn ones are read or drawn again when needed, so only the GL
  // texture keeps their pixels between uses.
  if (const auto file = engine::Assets::Resolve(resourcePath, ".png")) {
    if (auto bitmap = Bitmap::Load(*file))
      texture = std::make_shared<Texture>(
          resourcePath, [path = *file] { return Bitmap::Load(path).value_or(Bitmap()); }, std::move(*bitmap));
  } else if (auto drawn = SpriteSynth::Draw(resourcePath)) {
    texture = std::make_shared<Texture>(
        resourcePath, [resourcePath] { return SpriteSynth::Draw(resourcePath).value_or(Bitmap()); }, std::move(*drawn));
    // Interface pictures keep their sharp edges at every quality level and never bleed in
    // from the opposite side.
    texture->followsTextureLimit = false;
    texture->repeat = false;
  } else {
    engine::Log::Warning("texture not found: " + resourcePath);
  }
  entries[resourcePath] = texture; // a miss is remembered too: one warning per path
  return texture;
}

void TextureLibrary::Add(const std::string& name, std::shared_ptr<Texture> texture) {
  Entries()[name] = std::move(texture);
}

std::vector<std::shared_ptr<Texture>> TextureLibrary::All() {
  std::vector<std::shared_ptr<Texture>> all;
  for (const auto& [name, texture] : Entries())
    if (texture) all.push_back(texture);
  return all;
}

const std::shared_ptr<Texture>& TextureLibrary::White() {
  static const std::shared_ptr<Texture> white = std::make_shared<Texture>("white", Bitmap(1, 1));
  return white;
}

void TextureLibrary::Forget() { Entries().clear(); }

} // namespace render
