#pragma once
// What the UI knows about a sprite without loading its pixels: its size. A sprite is named by
// resource path under assets/sprites ("btnPlay" is assets/sprites/btnPlay.png); its size is
// read from the PNG header once and remembered. Sizes defined by code (tests, generated
// sprites) come first. An unknown sprite has size 0.

#include <string>

#include <glm/vec2.hpp>

namespace ui {

class SpriteInfo {
public:
  std::string name;
  glm::vec2 size{0.0f}; // pixels

  bool Exists() const { return size.x > 0.0f && size.y > 0.0f; }

  static SpriteInfo Find(const std::string& name);
  // Defines (or redefines) a sprite's size without an asset.
  static void Define(const std::string& name, glm::vec2 size);
  // Forgets defined sizes and what was read from assets (tests, asset reloads).
  static void Forget();
};

} // namespace ui
