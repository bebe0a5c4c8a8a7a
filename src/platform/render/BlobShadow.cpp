#include "platform/render/BlobShadow.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"

namespace render {

const std::shared_ptr<Mesh>& BlobShadow::Disc() {
  static const std::shared_ptr<Mesh> disc = [] {
    auto m = std::make_shared<Mesh>("BlobShadow");
    constexpr int kSides = 16;
    // Rings out from the middle with their darkness: even over the middle, then a smooth fall
    // to nothing at the rim (no edge to see).
    constexpr float kRings[] = {0.3f, 0.55f, 0.75f, 0.9f, 1.0f};
    constexpr float kDark[] = {1.0f, 1.0f, 0.55f, 0.18f, 0.0f};
    constexpr int kRingCount = static_cast<int>(sizeof(kRings) / sizeof(kRings[0]));
    auto& v = m->Vertices();
    auto& idx = m->Indices();
    v.push_back({glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec2(0.5f), glm::vec4(0, 0, 0, 1)});
    for (int k = 0; k < kRingCount; ++k) {
      const float r = kRings[k], a = kDark[k];
      for (int s = 0; s < kSides; ++s) {
        const float t = glm::two_pi<float>() * static_cast<float>(s) / kSides;
        const glm::vec3 p(0.5f * r * std::cos(t), 0.0f, 0.5f * r * std::sin(t));
        v.push_back({p, glm::vec3(0, 1, 0), glm::vec2(p.x + 0.5f, p.z + 0.5f), glm::vec4(0, 0, 0, a)});
      }
    }
    // Front faces up: seen from above the corners go clockwise (the renderer's front faces).
    const auto ring = [](int k, int s) { return static_cast<std::uint32_t>(1 + k * kSides + (s % kSides)); };
    for (int s = 0; s < kSides; ++s) idx.insert(idx.end(), {0u, ring(0, s + 1), ring(0, s)});
    for (int k = 0; k + 1 < kRingCount; ++k)
      for (int s = 0; s < kSides; ++s)
        idx.insert(idx.end(), {ring(k, s), ring(k, s + 1), ring(k + 1, s + 1), ring(k, s), ring(k + 1, s + 1), ring(k + 1, s)});
    m->Changed();
    return m;
  }();
  return disc;
}

void BlobShadow::OnStarted() {
  object_ = GetEngine().CreateObject("blobShadow", GetObject().GetScene());
  object_->GetTransform().SetParent(&GetTransform(), false);
  object_->GetTransform().SetLocalPosition(center);
  patch_ = object_->AddComponent<MeshRenderer>();
  patch_->SetMesh(Disc());
  patch_->castShadows = false;
  patch_->receiveShadows = false;
  mode_ = -1;
  Apply(!QualitySettings::ShadowsOn());
}

void BlobShadow::OnEnabled() {
  if (object_) object_->SetActive(true); // the next late frame hides it again if carried
}

void BlobShadow::OnDisabled() {
  if (object_) object_->SetActive(false);
}

void BlobShadow::OnLateFrame() {
  // A figure carried by another that has a patch of its own (a passenger on a car's seat) shows
  // none: it would lie on the seat.
  bool carried = false;
  for (engine::Transform* t = GetTransform().Parent(); t && !carried; t = t->Parent())
    carried = t->GetObject().GetComponent<BlobShadow>() != nullptr;
  if (object_ && object_->ActiveSelf() == carried) object_->SetActive(!carried);
  Apply(!QualitySettings::ShadowsOn());
}

void BlobShadow::Apply(bool asShadow) {
  if (!patch_ || mode_ == (asShadow ? 1 : 0)) return;
  mode_ = asShadow ? 1 : 0;
  const float grow = asShadow ? spread : 1.0f;
  object_->GetTransform().SetLocalScale(glm::vec3(size.x * grow, 1.0f, size.y * grow));
  patch_->color = glm::vec4(0.0f, 0.0f, 0.0f, asShadow ? strength : contactStrength);
}

void BlobShadow::Describe(engine::TypeBuilder<BlobShadow>& t) {
  t.Field("size", &BlobShadow::size)
      .Field("center", &BlobShadow::center)
      .Field("spread", &BlobShadow::spread)
      .Field("strength", &BlobShadow::strength)
      .Field("contactStrength", &BlobShadow::contactStrength);
}

} // namespace render
