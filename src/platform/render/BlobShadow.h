#pragma once
// A soft dark patch on the ground under a figure (a car, a person): one shared disc mesh, black,
// evenly dark over its middle and fading smoothly to nothing at its rim, drawn see-through (depth-tested,
// writing no depth) by a mesh renderer of its own on a child object "blobShadow". The patch
// lies `center` in the figure's own frame (the ground under its middle, a few centimetres up so
// it is not lost in the road), so it tilts with the figure on a ramp.
//
// Where the sun's shadow map is off (QualitySettings::ShadowsOn() false: the lower quality
// levels) the patch is the figure's shadow: its footprint `size` (metres across x and along z)
// grown by `spread`, at `strength`. Where the map is on, the map draws the shadow and the patch
// shrinks to the footprint at `contactStrength`: the ground just under the figure darker than
// the map alone makes it (contact darkening). The setting is followed every late frame.
//
//   {"type": "BlobShadow", "size": [1.8, 4.4], "center": [0, 0.05, 0]}

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}

namespace render {

class Mesh;
class MeshRenderer;

class BlobShadow : public engine::Component {
public:
  glm::vec2 size{1.8f, 4.4f};
  glm::vec3 center{0.0f, 0.04f, 0.0f};
  float spread = 1.3f;
  float strength = 0.6f;
  float contactStrength = 0.45f;

  void OnStarted() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;

  // True while the patch stands in for the shadow map (map off), false while it only darkens
  // the contact. A figure carried by another that has a patch (a passenger on a car's seat)
  // shows none while it is carried.
  bool AsShadow() const { return mode_ == 1; }
  // The patch's renderer (null before the component has started).
  MeshRenderer* Patch() const { return patch_; }

  // The disc every patch draws: radius 0.5 on the plane y = 0, facing up, black, its alpha 1
  // out to a little over half the radius, then falling smoothly to 0 at the rim.
  static const std::shared_ptr<Mesh>& Disc();

  static void Describe(engine::TypeBuilder<BlobShadow>& t);

private:
  void Apply(bool asShadow);

  engine::Object* object_ = nullptr;
  MeshRenderer* patch_ = nullptr;
  int mode_ = -1; // -1 unset, 0 contact, 1 shadow
};

} // namespace render
