#pragma once
// Triangles to draw: positions, normals, texture coordinates and a colour per vertex (white
// unless a part was tinted), with 32-bit indices. Meshes are built in code (Primitives) or put
// together from other meshes (Append), and shared between the renderers that draw them.
// The GL buffers are made on first draw and remade after a change (Changed()); their indices
// are 16-bit where the mesh has fewer than 65,536 vertices.
//
// A mesh that a function can make again (SetRemake: primitives, library and car meshes) lets
// its vertices and indices go once the GL buffers hold them, keeping its bounds and index
// count, and makes them again when someone reads them or a new context needs them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

class Mesh {
public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The vertices and indices (made again first if they were let go).
  std::vector<Vertex>& Vertices() { return Geometry().vertices_; }
  const std::vector<Vertex>& Vertices() const { return Geometry().vertices_; }
  std::vector<std::uint32_t>& Indices() { return Geometry().indices_; }
  const std::vector<std::uint32_t>& Indices() const { return Geometry().indices_; }
  // Counted without making anything again.
  std::size_t IndexCount() const { return dropped_ ? indexCount_ : indices_.size(); }
  std::size_t TriangleCount() const { return IndexCount() / 3; }

  // `make` makes this mesh's vertices and indices (the same each time): once uploaded they are
  // let go, and made again when read. Changed() (an edit) forgets it: the mesh keeps its own.
  void SetRemake(std::function<Mesh()> make);
  // Whether the vertices and indices are in memory now.
  bool HoldsGeometry() const { return !dropped_; }

  // One triangle / quad, wound so that its front faces along `normal` whatever the order the
  // corners come in (quads: corners in order around the edge).
  void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
  void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
  // Adds `part` moved by `transform` (normals follow), its vertex colours multiplied by `tint`.
  void Append(const Mesh& part, const glm::mat4& transform, glm::vec4 tint = glm::vec4(1.0f));

  // Call after editing vertices or indices: bounds and GL buffers are rebuilt (the bounds when
  // next asked for, the buffers on the next draw), so a mesh put together from many parts pays
  // for them once, not once per part.
  void Changed();
  // Bumped by every Changed(): lets users that keep something made from the mesh tell.
  std::uint32_t Version() const { return version_; }
  // Axis-aligned bounds of the vertices, and the sphere around them (centre, radius).
  glm::vec3 BoundsMin() const { return Bounds().min; }
  glm::vec3 BoundsMax() const { return Bounds().max; }
  glm::vec3 BoundsCentre() const { return (Bounds().min + Bounds().max) * 0.5f; }
  float BoundsRadius() const { return Bounds().radius; }

  // Binds the mesh's vertex array, making or remaking its buffers first (attributes 0-3:
  // position, normal, texture coordinate, colour). Needs a current context.
  void Bind() const;
  // The type of the bound index buffer (GL_UNSIGNED_SHORT or GL_UNSIGNED_INT), valid after Bind().
  unsigned GlIndexType() const { return glIndexType_; }

private:
  struct Box {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    float radius = 0.0f;
  };
  const Box& Bounds() const;
  void Release() const;
  // This mesh with its vertices and indices in memory (made again if they were let go).
  const Mesh& Geometry() const;
  Mesh& Geometry();
  void Drop() const;

  std::string name_;
  mutable std::vector<Vertex> vertices_;
  mutable std::vector<std::uint32_t> indices_;
  mutable Box bounds_;
  mutable bool boundsStale_ = false;
  std::uint32_t version_ = 0;
  std::function<Mesh()> remake_;
  mutable bool dropped_ = false;
  mutable std::size_t indexCount_ = 0; // while dropped

  mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  mutable unsigned glIndexType_ = 0x1405; // GL_UNSIGNED_INT
  mutable std::uint32_t glGeneration_ = 0;
  mutable std::uint32_t glVersion_ = 0;
};

} // namespace render
