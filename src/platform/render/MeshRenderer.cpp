/*
 * Keeps a renderer's mesh, material and world matrix in step with its fields and transform, and
 * lists it with the engine while enabled. Refresh does the matching by comparing the fields with
 * the values last applied; the mesh and material getters call it first. Whatever code sets
 * directly takes precedence over the fields, tracked by flags.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/TextureLibrary.h"

namespace render {

void MeshRenderer::Describe(engine::TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows)
      .Field("drawLast", &MeshRenderer::drawLast)
      .Field("shadowsOnly", &MeshRenderer::shadowsOnly);
}

MeshRenderer::~MeshRenderer() { Unlist(); }

void MeshRenderer::OnEnabled() { GetEngine().Listed<MeshRenderer>().AddSlotted(*this, &MeshRenderer::slot_); }

void MeshRenderer::OnDisabled() { Unlist(); }

void MeshRenderer::Unlist() {
  // The slot starts at -1, so destroying a renderer that was never enabled leaves the list alone.
  if (slot_ >= 0) GetEngine().Listed<MeshRenderer>().RemoveSlotted(*this, &MeshRenderer::slot_);
}

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return engine::Engine::ListedInCurrent<MeshRenderer>(); }

void MeshRenderer::Refresh() {
  // A mesh set by code stays until the field names another.
  if (meshSetByCode_ && meshName_ != mesh) meshSetByCode_ = false;
  // Tests the flag and name, not the pointer, so a name that found nothing is not looked up every
  // frame.
  if (!meshSetByCode_ && (!meshResolved_ || meshName_ != mesh)) {
    mesh_ = mesh.empty() ? nullptr : MeshLibrary::Find(mesh);
    meshName_ = mesh;
    meshResolved_ = true;
  }
  if (!materialSetByCode_ && !instanced_ && (material_ == nullptr || materialName_ != material)) {
    materialName_ = material;
    if (!material.empty()) {
      material_ = MaterialLibrary::Find(material);
      ownMaterial_ = false;
    } else {
      material_ = std::make_shared<Material>(GetObject().Name());
      ownMaterial_ = true;
      // Outside the usual colour range, so the comparison below passes and the new material
      // receives the field's colour.
      appliedColor_ = glm::vec4(-1.0f);
      appliedTexture_.clear();
    }
  }
  if (ownMaterial_ && !instanced_) {
    if (appliedColor_ != color) {
      material_->SetColor(color);
      appliedColor_ = color;
    }
    if (appliedTexture_ != texture) {
      material_->SetMainTexture(texture.empty() ? nullptr : TextureLibrary::Find(texture));
      appliedTexture_ = texture;
    }
  }
}

const std::shared_ptr<Mesh>& MeshRenderer::GetMesh() {
  Refresh();
  return mesh_;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  // Remembers the field as it is now: with "Box" there, the set mesh stays until the field says
  // something else, such as "Wheel".
  meshName_ = mesh;
  meshSetByCode_ = true;
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() {
  Refresh();
  return material_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  // Passing null hands control back to the fields: the next Refresh finds no material and resolves
  // one again.
  materialSetByCode_ = material_ != nullptr;
  ownMaterial_ = false;
  instanced_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::MaterialInstance() {
  // Must come before the copy, so that it starts from the current field values; afterwards
  // instanced_ keeps Refresh off the material.
  Refresh();
  if (!instanced_) {
    material_ = material_->Copy(material_->Name() + " (Instance)");
    instanced_ = true;
    ownMaterial_ = false;
  }
  return material_;
}

const glm::mat4& MeshRenderer::WorldMatrix() {
  const engine::Transform& t = GetTransform();
  const unsigned v = t.Version();
  if (v != worldVersion_) {
    world_ = t.LocalToWorld();
    worldVersion_ = v;
  }
  return world_;
}

} // namespace render
