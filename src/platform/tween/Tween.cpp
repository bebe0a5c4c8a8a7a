/*
 * Runs timed changes of transforms, colours and plain numbers as coroutines on the engine's
 * scheduler. Each public tween packs its target and goal into a Begin function; Start hands that
 * to Drive, which waits out the delay, calls Begin to capture the start value and then applies
 * eased progress once per frame. Targets are held through weak handles and looked up again on
 * every use, so a tween whose target disappears ends quietly.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"

namespace tween {

namespace {

// Applies the eased progress k (0 at the start, 1 on the target, may overshoot); false when the
// target has gone and the tween should end.
using Apply = std::function<bool(float)>;
// Reads the start value when the motion begins (after any delay); null when the target has gone.
using Begin = std::function<Apply()>;

double Now(bool realTime) { return realTime ? engine::Time::RealNow() : engine::Time::Now(); }

// The parameters are taken by value so that they live in the coroutine's own frame; references
// would dangle once Start has returned.
engine::Sequence Drive(Begin begin, double seconds, TweenSettings settings) {
  if (settings.delay > 0) {
    if (settings.realTime) co_await engine::WaitRealSeconds{settings.delay};
    else co_await engine::WaitSeconds{settings.delay};
  }
  // Called only after the delay, so the motion starts from where the target is by then, not from
  // where it was when the tween was requested.
  Apply apply = begin();
  if (!apply) co_return;
  const double start = Now(settings.realTime);
  for (;;) {
    const double elapsed = Now(settings.realTime) - start;
    // A duration of zero or less jumps straight to the end and avoids the division. With 2
    // seconds, 0.5 elapsed gives t = 0.25; a late frame is capped at 1.
    const float t = seconds <= 0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed / seconds));
    // The last step passes exactly 1 without going through the curve, so the motion finishes on
    // the goal whatever the ease.
    if (!apply(t >= 1.0f ? 1.0f : Evaluate(settings.ease, t))) co_return;
    if (t >= 1.0f) break;
    co_await engine::WaitNextFrame{};
  }
  // Reached only through the break above: a tween that ends because its target has gone does not
  // report completion.
  if (settings.onComplete) settings.onComplete();
}

TweenId Start(Begin begin, double seconds, TweenSettings settings) {
  if (!engine::Engine::HasCurrent()) {
    engine::Log::Error("tween started with no engine");
    return {};
  }
  // Read before the call below, where settings is moved from and the order of evaluating the
  // arguments is not fixed.
  engine::Component* owner = settings.owner;
  return engine::Engine::Current().GetScheduler().Start(owner, Drive(std::move(begin), seconds, std::move(settings)));
}

// A tween of one transform property: `read` gives the value now, `write` sets it, `mix` blends.
template <class V, class Read, class Write, class Mix>
TweenId TransformTween(engine::Object& target, V goal, double seconds, TweenSettings settings, Read read, Write write,
                       Mix mix) {
  engine::Ref<engine::Object> ref(&target);
  Begin begin = [ref, goal, read, write, mix]() -> Apply {
    engine::Object* o = ref.Get();
    if (!o) return nullptr;
    const V from = read(o->GetTransform());
    return [ref, from, goal, write, mix](float k) {
      engine::Object* o = ref.Get();
      if (!o) return false;
      // Blends from the captured start value rather than the current one, so errors don't build
      // up, and whatever other code writes to this property meanwhile is overwritten on the next
      // frame.
      write(o->GetTransform(), mix(from, goal, k));
      return true;
    };
  };
  return Start(std::move(begin), seconds, std::move(settings));
}

// k is not clamped, so back and elastic curves can pass the goal: from 2 to 10 with k = 1.1 gives
// 10.8.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float k) { return a + (b - a) * k; }
glm::vec4 Lerp4(const glm::vec4& a, const glm::vec4& b, float k) { return a + (b - a) * k; }

} // namespace

TweenId Tween::RotateLocal(engine::Object& target, const glm::vec3& eulerDegrees, double seconds,
                           TweenSettings settings) {
  // The angles become a single rotation first, so full turns are lost: a 270 degree turn goes 90
  // degrees the other way, and 360 degrees doesn't move at all.
  return RotateLocal(target, engine::Transform::FromEuler(eulerDegrees), seconds, std::move(settings));
}

TweenId Tween::RotateLocal(engine::Object& target, const glm::quat& rotation, double seconds, TweenSettings settings) {
  // Both the goal and each blended result are normalised, since slerp expects unit quaternions and
  // its linear shortcut for nearly equal rotations can drift off unit length.
  return TransformTween(
      target, glm::normalize(rotation), seconds, std::move(settings),
      [](engine::Transform& t) { return t.LocalRotation(); },
      [](engine::Transform& t, const glm::quat& q) { t.SetLocalRotation(glm::normalize(q)); },
      // glm's slerp goes the shorter way round.
      [](const glm::quat& a, const glm::quat& b, float k) { return glm::slerp(a, b, k); });
}

TweenId Tween::MoveLocal(engine::Object& target, const glm::vec3& position, double seconds, TweenSettings settings) {
  return TransformTween(
      target, position, seconds, std::move(settings), [](engine::Transform& t) { return t.LocalPosition(); },
      [](engine::Transform& t, const glm::vec3& p) { t.SetLocalPosition(p); }, Lerp);
}

TweenId Tween::Move(engine::Object& target, const glm::vec3& position, double seconds, TweenSettings settings) {
  return TransformTween(
      target, position, seconds, std::move(settings), [](engine::Transform& t) { return t.Position(); },
      [](engine::Transform& t, const glm::vec3& p) { t.SetPosition(p); }, Lerp);
}

TweenId Tween::ScaleLocal(engine::Object& target, const glm::vec3& scale, double seconds, TweenSettings settings) {
  return TransformTween(
      target, scale, seconds, std::move(settings), [](engine::Transform& t) { return t.LocalScale(); },
      [](engine::Transform& t, const glm::vec3& s) { t.SetLocalScale(s); }, Lerp);
}

TweenId Tween::Color(std::shared_ptr<render::Material> material, const std::string& property, const glm::vec4& color,
                     double seconds, TweenSettings settings) {
  // With no material nothing is scheduled, so onComplete is never called either.
  if (!material) return {};
  // The weak pointer keeps the tween from holding the material alive; when its last owner lets go,
  // the next step ends the tween.
  std::weak_ptr<render::Material> weak = material;
  Begin begin = [weak, property, color]() -> Apply {
    auto m = weak.lock();
    if (!m) return nullptr;
    const glm::vec4 from = m->GetColor(property);
    return [weak, property, from, color](float k) {
      auto m = weak.lock();
      if (!m) return false;
      m->SetColor(property, Lerp4(from, color, k));
      return true;
    };
  };
  return Start(std::move(begin), seconds, std::move(settings));
}

TweenId Tween::Color(ui::Image& image, const glm::vec4& color, double seconds, TweenSettings settings) {
  engine::Ref<ui::Image> ref(&image);
  Begin begin = [ref, color]() -> Apply {
    ui::Image* img = ref.Get();
    if (!img) return nullptr;
    const glm::vec4 from = img->color;
    return [ref, from, color](float k) {
      ui::Image* img = ref.Get();
      if (!img) return false;
      img->color = Lerp4(from, color, k);
      return true;
    };
  };
  return Start(std::move(begin), seconds, std::move(settings));
}

TweenId Tween::Value(float from, float to, double seconds, std::function<void(float)> onUpdate,
                     TweenSettings settings) {
  // There is no target to lose here, so the steps never end the tween early; whatever onUpdate
  // captures must outlive it. An empty onUpdate still lets the time run and onComplete fire.
  Begin begin = [from, to, onUpdate = std::move(onUpdate)]() -> Apply {
    return [from, to, onUpdate](float k) {
      if (onUpdate) onUpdate(from + (to - from) * k);
      return true;
    };
  };
  return Start(std::move(begin), seconds, std::move(settings));
}

TweenId Tween::DelayedCall(double seconds, std::function<void()> fn, bool realTime, engine::Component* owner) {
  if (!engine::Engine::HasCurrent()) {
    engine::Log::Error("delayed call with no engine");
    return {};
  }
  // A single wait needs no per-frame steps, so this skips Drive and uses the scheduler's own
  // timer.
  return engine::Engine::Current().GetScheduler().After(owner, seconds, std::move(fn), realTime);
}

void Tween::Cancel(TweenId id) {
  // An id that isn't valid, or a call after the engine has gone, is simply ignored.
  if (id.Valid() && engine::Engine::HasCurrent()) engine::Engine::Current().GetScheduler().Stop(id);
}

bool Tween::IsRunning(TweenId id) {
  return id.Valid() && engine::Engine::HasCurrent() && engine::Engine::Current().GetScheduler().IsRunning(id);
}

} // namespace tween
