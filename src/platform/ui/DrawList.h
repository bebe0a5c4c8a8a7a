#pragma once
// What the interface looks like this frame, as coloured and textured triangles in screen
// pixels (origin bottom-left, y up), in drawing order. UiPainter fills it from the widgets;
// the renderer's interface pass draws it. Consecutive triangles with the same texture share
// one command.
//
// Texture keys: "" is plain colour, "sprites/<name>" a sprite picture, and a DrawFont's
// AtlasKey() the glyphs of one font at one size.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace ui {

struct DrawVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct DrawCommand {
  std::string texture;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class DrawList {
public:
  void Clear();
  bool Empty() const { return commands_.empty(); }

  // An axis-aligned quad: corners min/max, texture coordinates uvMin/uvMax (v up).
  void Quad(const std::string& texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
            glm::vec4 color);
  void Triangle(const std::string& texture, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
  // Turns the vertices from index `first` on about `centre` by `turn` (a 2x2 matrix: the
  // screen-plane part of a rotation), for widgets that are rotated.
  void Transform(std::size_t first, const glm::mat2& turn, glm::vec2 centre);

  const std::vector<DrawVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  const std::vector<DrawCommand>& Commands() const { return commands_; }

private:
  void Begin(const std::string& texture);

  std::vector<DrawVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawCommand> commands_;
};

} // namespace ui
