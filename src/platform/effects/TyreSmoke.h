#pragma once
// Smoke from sliding tyres: while a wheel of a car slides hard on the ground (slip above
// `minSlip`), puffs leave its contact patch at `puffsPerSecond`, grow from `startSize` to
// `endSize`, rise and drift, and fade out over `lifetime` seconds of game time. Puffs are
// see-through spheres, children of this object (put it at the world origin), kept in a pool of
// `maxPuffs`: when all are in the air the oldest is taken. The quality switch that suppresses
// particle effects stops new puffs. Randomness comes from the engine's seeded generator.

#include <map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace effects {

class TyreSmoke : public engine::Component {
public:
  int maxPuffs = 48;
  float puffsPerSecond = 10;
  float minSlip = 0.35f;
  float lifetime = 1.4f;
  float startSize = 0.4f;
  float endSize = 1.8f;
  float riseSpeed = 0.5f;  // metres per second
  float driftSpeed = 0.4f; // random sideways speed, up to this much
  glm::vec4 color{0.86f, 0.86f, 0.86f, 0.5f};

  void OnLateFrame() override;

  // A puff at `at` (the frame hook calls this for sliding wheels; tests call it directly).
  void Emit(const glm::vec3& at);
  int LivePuffs() const;

  static void Describe(engine::TypeBuilder<TyreSmoke>& t);

private:
  struct Puff {
    engine::Ref<engine::Object> object;
    float age = 0;
    glm::vec3 velocity{0.0f};
    bool live = false;
  };

  void Age(float dt);

  std::vector<Puff> puffs_;
  std::map<const void*, float> due_; // per sliding wheel: puffs owed (fractions carry over)
};

} // namespace effects
