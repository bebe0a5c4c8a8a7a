#pragma once
// Levels a car in the air: once it has been off the ground for more than 0.75 seconds, its body
// turns its underside towards the surface it is about to land on (not above "StuntsFall"
// surfaces), late in every frame after all other per-frame updates.

#include <optional>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/physics/RayHit.h"

namespace engine {
class Object;
}
namespace vehicle {
class VehicleController;
}

class GroundAligner : public engine::Component {
public:
  struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
  };

  // The body that is levelled (this object when not set).
  engine::Ref<engine::Object> Body;
  // Supplies the grounded flag (the one on this object).
  engine::Ref<vehicle::VehicleController> vehicleController;
  // Seconds since the wheels last touched the ground.
  float airTime = 0.0f;
  // Last downward probe and what it found.
  Ray ray;
  std::optional<physics::RayHit> hit;

  static constexpr float kAirTimeBeforeLevelling = 0.75f;
  static constexpr float kProbeLength = 50.0f;

  void OnStarted() override;
  void OnLateFrame() override;

  static void Describe(engine::TypeBuilder<GroundAligner>& t);
};
