/*
 * Appends shapes to shared vertex and index arrays; each command covers one run of indices with
 * one texture. Only the last command grows, which keeps the drawing order.
 */
#include "platform/ui/DrawList.h"

namespace ui {

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
}

// A new command starts empty at the current end of the indices; the caller then raises indexCount.
void DrawList::Begin(const std::string& texture) {
  if (commands_.empty() || commands_.back().texture != texture)
    commands_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
}

void DrawList::Transform(std::size_t first, const glm::mat2& turn, glm::vec2 centre) {
  for (std::size_t i = first; i < vertices_.size(); ++i)
    vertices_[i].position = centre + turn * (vertices_[i].position - centre);
}

void DrawList::Quad(const std::string& texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                    glm::vec4 color) {
  if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
  Begin(texture);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back({min, uvMin, color});
  vertices_.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  vertices_.push_back({max, uvMax, color});
  vertices_.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
  // Two triangles sharing the min-max diagonal: with base 4 the indices are 4, 5, 6 and 4, 6, 7.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  commands_.back().indexCount += 6;
}

void DrawList::Triangle(const std::string& texture, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
  // Skipped only when all three corners are transparent, so a fade to zero alpha still draws.
  if (a.color.a <= 0.0f && b.color.a <= 0.0f && c.color.a <= 0.0f) return;
  Begin(texture);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
  commands_.back().indexCount += 3;
}

} // namespace ui
