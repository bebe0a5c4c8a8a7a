#pragma once
// Tweens: a node's local rotation, position or scale, a material's colour property, an image's
// tint or a plain number moved to a target over a duration along an easing curve, and delayed
// calls. Each runs as a timed sequence on the engine's scheduler:
//
//   tween::Tween::RotateLocal(door, {0, 45, 0}, 2.0, {.ease = tween::Ease::InOutQuad});
//   tween::Tween::DelayedCall(3.0, [] { ShowOffer(); });          // real seconds by default
//
// The first step runs inside the call (the value starts from where it is now); then one step a
// frame until the duration is over, when the value sits exactly on the target and `onComplete`
// runs. Game time by default (a tween stands still while the time scale is 0); `realTime` counts
// real seconds instead. A tween ends early, without its completion, when it is cancelled, when
// its target is destroyed, or with its `owner` (stopped when the owner's object is hidden or the
// owner destroyed, like the owner's own sequences).

#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Sequence.h"
#include "platform/tween/Ease.h"

namespace engine {
class Component;
class Object;
} // namespace engine
namespace render {
class Material;
}
namespace ui {
class Image;
}

namespace tween {

using TweenId = engine::SequenceId;

struct TweenSettings {
  Ease ease = Ease::Linear;
  // Count real seconds (keeps running while the game is frozen).
  bool realTime = false;
  // Seconds to wait before the value starts to move (same clock as the tween).
  double delay = 0;
  std::function<void()> onComplete;
  // The component the tween belongs to; null: the engine's, ending only with its target.
  engine::Component* owner = nullptr;
};

class Tween {
public:
  // Turns the node's local rotation to `eulerDegrees` (or `rotation`), the shortest way round.
  static TweenId RotateLocal(engine::Object& target, const glm::vec3& eulerDegrees, double seconds,
                             TweenSettings settings = {});
  static TweenId RotateLocal(engine::Object& target, const glm::quat& rotation, double seconds,
                             TweenSettings settings = {});
  static TweenId MoveLocal(engine::Object& target, const glm::vec3& position, double seconds,
                           TweenSettings settings = {});
  // World position.
  static TweenId Move(engine::Object& target, const glm::vec3& position, double seconds, TweenSettings settings = {});
  static TweenId ScaleLocal(engine::Object& target, const glm::vec3& scale, double seconds,
                            TweenSettings settings = {});
  // The material's colour property `property` (every renderer sharing the material follows).
  static TweenId Color(std::shared_ptr<render::Material> material, const std::string& property, const glm::vec4& color,
                       double seconds, TweenSettings settings = {});
  // An interface image's tint.
  static TweenId Color(ui::Image& image, const glm::vec4& color, double seconds, TweenSettings settings = {});
  // A number from `from` to `to`, handed to `onUpdate` every step.
  static TweenId Value(float from, float to, double seconds, std::function<void(float)> onUpdate,
                       TweenSettings settings = {});
  // Calls `fn` once after `seconds` (real time unless `realTime` is false).
  static TweenId DelayedCall(double seconds, std::function<void()> fn, bool realTime = true,
                             engine::Component* owner = nullptr);

  // Stops the tween where it is, without its completion. Ids of ended tweens are safe.
  static void Cancel(TweenId id);
  static bool IsRunning(TweenId id);
};

} // namespace tween
