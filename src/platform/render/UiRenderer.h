#pragma once
// The interface pass: draws a ui::DrawList over the scene in window pixels with alpha
// blending, one draw call per command. Sprites come from the texture library
// ("sprites/<name>"), glyph atlases from the fonts that made them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace ui {
class DrawList;
}

namespace render {

class ShaderProgram;
class Texture;

class UiRenderer {
public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Needs a current context; false with the reason in `error`.
  bool Setup(std::string& error);
  // Draws `list` on a window `size` pixels big. Returns the draw calls made.
  int Draw(const ui::DrawList& list, glm::ivec2 size);
  // Makes and uploads the picture a draw command names ("font:..." or a sprite) ahead of its
  // first draw.
  void Prepare(const std::string& key);
  // Prepares `key` and draws with it once, covering nothing, in the state Draw draws in (into
  // the window, blended): a software rasteriser compiles the program for that kind of picture
  // there rather than at its first real draw.
  void Warm(const std::string& key, glm::ivec2 size);
  // Sets the state the interface is drawn in: into the window `size` pixels big, no depth test
  // or culling, blended over what is there.
  static void BeginWindowPass(glm::ivec2 size);

private:
  // Links the program (again): false, the old one kept, with the reason in `error`.
  bool Link(std::string& error);
  // After a draw call that compiled a state: links the program again, so the states it compiles
  // next are cached under the names a later launch asks for (see Renderer::BuildPrograms).
  void Relink();
  // Binds the picture a draw command names to unit 0, making it on first use.
  void BindTexture(const std::string& key);

  std::unique_ptr<ShaderProgram> program_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  // Glyph atlases by font key: one-channel GL textures made from the fonts' coverage.
  struct Atlas {
    unsigned gl = 0;
    std::uint32_t generation = 0;
  };
  std::map<std::string, Atlas> atlases_;
};

} // namespace render
