#pragma once
// Textures by resource path ("textures/road" is assets/textures/road.png), read once and shared
// by every material that names them. Code can add textures it makes itself under any name.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace render {

class TextureLibrary {
public:
  // The texture at `resourcePath` (".png" added when there is no extension); with no such file,
  // the picture SpriteSynth draws under that name; else null (logged once per path).
  static std::shared_ptr<Texture> Find(const std::string& resourcePath);
  // Adds or replaces a texture under `name`.
  static void Add(const std::string& name, std::shared_ptr<Texture> texture);
  // Every texture read or added so far (misses left out).
  static std::vector<std::shared_ptr<Texture>> All();
  // A 1x1 white texture: what untextured materials draw with.
  static const std::shared_ptr<Texture>& White();
  // Forgets every texture read or added (tests, asset reloads). Live users keep theirs.
  static void Forget();

private:
  static std::map<std::string, std::shared_ptr<Texture>>& Entries();
};

} // namespace render
