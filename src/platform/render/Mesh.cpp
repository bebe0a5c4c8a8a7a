#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <GL/gl.h>
#include <GL/glext.h>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/render/Window.h"

namespace render {

Mesh::~Mesh() { Release(); }

Mesh::Mesh(const Mesh& other)
    : name_(other.name_), vertices_(other.vertices_), indices_(other.indices_), bounds_(other.bounds_),
      boundsStale_(other.boundsStale_), version_(other.version_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  vertices_ = other.vertices_;
  indices_ = other.indices_;
  Changed();
  return *this;
}

void Mesh::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
  const bool flip = glm::dot(face, a.normal + b.normal + c.normal) < 0.0f;
  indices_.insert(indices_.end(), {base, flip ? base + 2 : base + 1, flip ? base + 1 : base + 2});
}

void Mesh::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c, d});
  const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
  if (glm::dot(face, a.normal + b.normal + c.normal + d.normal) < 0.0f)
    indices_.insert(indices_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::Append(const Mesh& part, const glm::mat4& transform, glm::vec4 tint) {
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // A mirroring transform turns the winding inside out: put it back.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (Vertex v : part.vertices_) {
    v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    v.normal = glm::normalize(normalMatrix * v.normal);
    v.color *= tint;
    vertices_.push_back(v);
  }
  for (std::size_t i = 0; i + 2 < part.indices_.size(); i += 3) {
    indices_.push_back(base + part.indices_[i]);
    indices_.push_back(base + part.indices_[mirrored ? i + 2 : i + 1]);
    indices_.push_back(base + part.indices_[mirrored ? i + 1 : i + 2]);
  }
  Changed();
}

void Mesh::Changed() {
  ++version_;
  boundsStale_ = true;
}

const Mesh::Box& Mesh::Bounds() const {
  if (!boundsStale_) return bounds_;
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
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glGeneration_ = Window::ContextGeneration();
    glVersion_ = version_ - 1;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  } else {
    glBindVertexArray(vao_);
  }
  if (glVersion_ != version_) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
    glVersion_ = version_;
  }
}

} // namespace render
