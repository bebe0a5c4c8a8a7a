#pragma once
// Draws one mesh at its object's transform with a material. Scene data:
//
//   {"type": "MeshRenderer", "mesh": "Box", "material": "CarBody", "castShadows": true}
//   {"type": "MeshRenderer", "mesh": "Plane", "color": [0.3, 0.3, 0.3, 1], "texture": "textures/road"}
//
// `drawLast`: solid, but drawn after every other solid renderer: for ground, which hides
// nothing above it, so the parts of it that others cover fail the depth test unshaded.
// `shadowsOnly`: not drawn, only its shadow cast (a plain stand-in for a detailed mesh's
// shadow, which then casts none itself).
//
// `mesh` names a library mesh (MeshLibrary). `material` names a shared material
// (MaterialLibrary): every renderer naming it draws with its current values. Without one the
// renderer has a material of its own whose "_Color" follows the `color` field and whose
// "_MainTex" is `texture` (a texture resource path). MaterialInstance() gives game code a
// renderer's own copy to change without touching the others.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace render {

class Material;
class Mesh;

class MeshRenderer : public engine::Component {
public:
  std::string mesh = "Box";
  std::string material;
  glm::vec4 color{1.0f};
  std::string texture;
  bool castShadows = true;
  bool receiveShadows = true;
  bool drawLast = false;
  bool shadowsOnly = false;

  ~MeshRenderer() override;

  void OnEnabled() override;
  void OnDisabled() override;

  // The mesh drawn (null when `mesh` names nothing known). Setting one directly replaces the
  // library mesh until `mesh` names another.
  const std::shared_ptr<Mesh>& GetMesh();
  void SetMesh(std::shared_ptr<Mesh> m);

  // The material drawn with: the shared one, or the renderer's own.
  const std::shared_ptr<Material>& SharedMaterial();
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of its material, made on first call; later changes to the
  // shared material no longer reach this renderer.
  const std::shared_ptr<Material>& MaterialInstance();

  // Brings mesh and material in line with the fields (the renderer calls it every frame).
  void Refresh();
  // The material as the last Refresh (GetMesh, SharedMaterial) left it, not refreshed again.
  const Material& RefreshedMaterial() const { return *material_; }
  // World matrix, re-read only when the transform moved.
  const glm::mat4& WorldMatrix();

  // Every enabled mesh renderer, in the order they were enabled (removal swaps the last in).
  // Listed in the running engine (Engine::Listed).
  static const std::vector<MeshRenderer*>& Enabled();

  static void Describe(engine::TypeBuilder<MeshRenderer>& t);

private:
  void Unlist();

  std::shared_ptr<Mesh> mesh_;
  std::string meshName_;
  bool meshSetByCode_ = false;
  bool meshResolved_ = false;
  std::shared_ptr<Material> material_;
  std::string materialName_;
  bool ownMaterial_ = false;   // made from the color/texture fields
  bool instanced_ = false;     // a copy made by MaterialInstance(): fields no longer apply
  bool materialSetByCode_ = false;
  glm::vec4 appliedColor_{-1.0f};
  std::string appliedTexture_;
  glm::mat4 world_{1.0f};
  unsigned worldVersion_ = ~0u;
  std::ptrdiff_t slot_ = -1; // index in the engine's list of enabled mesh renderers
};

} // namespace render
