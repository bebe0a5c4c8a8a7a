#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <GL/gl.h>
#include <GL/glext.h>
#include <glm/geometric.hpp>
#include <glm/gtc/packing.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/render/Window.h"

namespace render {
namespace {

// A vertex as the GL buffer holds it: 32 bytes instead of 48. The normal in 10 bits a component
// (the shaders normalise it again), the colour in half floats (tints may pass 1).
struct PackedVertex {
  glm::vec3 position;
  std::uint32_t normal;
  glm::vec2 uv;
  std::uint16_t color[4];
};
static_assert(sizeof(PackedVertex) == 32);

std::uint32_t PackNormal(glm::vec3 n) {
  auto part = [](float v) {
    const int i = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
    return static_cast<std::uint32_t>(i) & 0x3ffu;
  };
  return part(n.x) | (part(n.y) << 10) | (part(n.z) << 20);
}

PackedVertex Packed(const Vertex& v) {
  PackedVertex p;
  p.position = v.position;
  p.normal = PackNormal(v.normal);
  p.uv = v.uv;
  for (int c = 0; c < 4; ++c) p.color[c] = glm::packHalf1x16(v.color[c]);
  return p;
}

// Fills the bound buffer `target` with `items` made into `Out` by `convert`, a slice at a time
// through a small buffer: the GL keeps its own copy, so a whole converted copy of a large
// mesh would only have been made to be thrown away (a few MB at once while a city uploads).
template <typename Out, typename In, typename Convert>
void Upload(GLenum target, const std::vector<In>& items, Convert convert) {
  constexpr std::size_t kSlice = 4096;
  glBufferData(target, static_cast<GLsizeiptr>(items.size() * sizeof(Out)), nullptr, GL_STATIC_DRAW);
  std::vector<Out> slice;
  slice.reserve(std::min(kSlice, items.size()));
  for (std::size_t from = 0; from < items.size(); from += kSlice) {
    const std::size_t to = std::min(items.size(), from + kSlice);
    slice.clear();
    for (std::size_t i = from; i < to; ++i) slice.push_back(convert(items[i]));
    glBufferSubData(target, static_cast<GLintptr>(from * sizeof(Out)), static_cast<GLsizeiptr>(slice.size() * sizeof(Out)),
                    slice.data());
  }
}

} // namespace

Mesh::~Mesh() { Release(); }

Mesh::Mesh(const Mesh& other)
    : name_(other.name_), vertices_(other.Vertices()), indices_(other.Indices()), bounds_(other.bounds_),
      boundsStale_(other.boundsStale_), version_(other.version_), remake_(other.remake_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  vertices_ = other.Vertices();
  indices_ = other.Indices();
  dropped_ = false;
  Changed();
  return *this;
}

void Mesh::SetRemake(std::function<Mesh()> make) { remake_ = std::move(make); }

const Mesh& Mesh::Geometry() const {
  if (dropped_) {
    Mesh again = remake_ ? remake_() : Mesh();
    vertices_ = std::move(again.vertices_);
    indices_ = std::move(again.indices_);
    dropped_ = false;
  }
  return *this;
}

Mesh& Mesh::Geometry() {
  static_cast<const Mesh*>(this)->Geometry();
  return *this;
}

void Mesh::Drop() const {
  if (!remake_ || dropped_) return;
  Bounds(); // kept while the vertices are gone
  indexCount_ = indices_.size();
  std::vector<Vertex>().swap(vertices_);
  std::vector<std::uint32_t>().swap(indices_);
  dropped_ = true;
}

void Mesh::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  Geometry();
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
  const bool flip = glm::dot(face, a.normal + b.normal + c.normal) < 0.0f;
  indices_.insert(indices_.end(), {base, flip ? base + 2 : base + 1, flip ? base + 1 : base + 2});
}

void Mesh::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  Geometry();
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c, d});
  const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
  if (glm::dot(face, a.normal + b.normal + c.normal + d.normal) < 0.0f)
    indices_.insert(indices_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::Append(const Mesh& part, const glm::mat4& transform, glm::vec4 tint) {
  Geometry();
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // A mirroring transform turns the winding inside out: put it back.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  const Mesh& from = part.Geometry();
  for (Vertex v : from.vertices_) {
    v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    v.normal = glm::normalize(normalMatrix * v.normal);
    v.color *= tint;
    vertices_.push_back(v);
  }
  for (std::size_t i = 0; i + 2 < from.indices_.size(); i += 3) {
    indices_.push_back(base + from.indices_[i]);
    indices_.push_back(base + from.indices_[mirrored ? i + 2 : i + 1]);
    indices_.push_back(base + from.indices_[mirrored ? i + 1 : i + 2]);
  }
  Changed();
}

void Mesh::Changed() {
  Geometry(); // an edit of vertices let go would be lost
  ++version_;
  boundsStale_ = true;
  remake_ = nullptr;
}

const Mesh::Box& Mesh::Bounds() const {
  if (!boundsStale_) return bounds_;
  Geometry();
  boundsStale_ = false;
  bounds_ = Box{};
  if (vertices_.empty()) return bounds_;
  bounds_.min = bounds_.max = vertices_.front().position;
  for (const Vertex& v : vertices_) {
    bounds_.min = glm::min(bounds_.min, v.position);
    bounds_.max = glm::max(bounds_.max, v.position);
  }
  const glm::vec3 c = (bounds_.min + bounds_.max) * 0.5f;
  float radius2 = 0.0f;
  for (const Vertex& v : vertices_) {
    const glm::vec3 d = v.position - c;
    radius2 = std::max(radius2, glm::dot(d, d));
  }
  bounds_.radius = std::sqrt(radius2);
  return bounds_;
}

void Mesh::Release() const {
  if (vao_ && Window::ContextLive() && glGeneration_ == Window::ContextGeneration()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
}

void Mesh::Bind() const {
  if (vao_ && glGeneration_ != Window::ContextGeneration()) vao_ = vbo_ = ibo_ = 0; // context gone
  const bool first = !vao_;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glGeneration_ = Window::ContextGeneration();
    glVersion_ = version_ - 1;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_HALF_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
  } else {
    glBindVertexArray(vao_);
  }
  if (glVersion_ != version_) {
    Geometry();
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    Upload<PackedVertex>(GL_ARRAY_BUFFER, vertices_, [](const Vertex& v) { return Packed(v); });
    if (vertices_.size() <= 65536) {
      // Every index fits 16 bits: half the index memory in the GL.
      Upload<std::uint16_t>(GL_ELEMENT_ARRAY_BUFFER, indices_,
                            [](std::uint32_t i) { return static_cast<std::uint16_t>(i); });
      glIndexType_ = GL_UNSIGNED_SHORT;
    } else {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                   indices_.data(), GL_STATIC_DRAW);
      glIndexType_ = GL_UNSIGNED_INT;
    }
    glVersion_ = version_;
    if (first && !remake_) {
      // A mesh built part by part keeps what it holds without the room its vectors grew into
      // (up to as much again); one edited later grows them again as it needs.
      vertices_.shrink_to_fit();
      indices_.shrink_to_fit();
    }
    Drop();
  }
}

} // namespace render
