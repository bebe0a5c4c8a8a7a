// Tweens: easing curves end where they should, values reach their targets exactly at the end of
// the duration and then complete once, the clocks (game, real) are honoured, and a tween ends
// quietly when it is cancelled, its target dies or its owner is hidden.

#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "support/PlatformEngine.h"

namespace {

using tween::Ease;
using tween::Tween;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (std::size_t i = 0; i < tween::kEaseNames.size(); ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_NEAR(tween::Evaluate(e, 0.0f), 0.0f, 1e-5f) << tween::kEaseNames[i];
    EXPECT_NEAR(tween::Evaluate(e, 1.0f), 1.0f, 1e-5f) << tween::kEaseNames[i];
    EXPECT_NEAR(tween::Evaluate(e, -3.0f), 0.0f, 1e-5f) << "clamped";
  }
}

TEST(Ease, ShapesOfTheCurves) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {{Ease::Linear, 0.3f, 0.3f},    {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
               {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InCubic, 0.5f, 0.125f},
               {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutCubic, 0.5f, 0.5f}};
  for (const Case& c : cases) EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 1e-5f);
  // Back pulls back before it goes, and overshoots on the way out; elastic rings past the end.
  EXPECT_LT(tween::Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(tween::Evaluate(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_GT(tween::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

tween::TweenSettings Settings(Ease ease, std::function<void()> onComplete = {}, bool realTime = false,
                             engine::Component* owner = nullptr) {
  tween::TweenSettings s;
  s.ease = ease;
  s.onComplete = std::move(onComplete);
  s.realTime = realTime;
  s.owner = owner;
  return s;
}

struct Owner : engine::Component {};

struct Scene {
  testsupport::PlatformEngine run;
  engine::Object* node = nullptr;
  Scene() { node = run->CreateObject("Door"); }
  float Yaw() const { return node->GetTransform().LocalEulerAngles().y; }
};

TEST(Tween, RotationEasesToTheTargetAndCompletesOnce) {
  Scene s;
  int completed = 0;
  Tween::RotateLocal(*s.node, glm::vec3(0, 45, 0), 2.0, Settings(Ease::InOutQuad, [&] { ++completed; }));
  s.run.RunFor(1.0);
  EXPECT_NEAR(s.Yaw(), 22.5f, 1.0f); // half way in time is half way along an in-out curve
  s.run.RunFor(0.5);
  EXPECT_NEAR(s.Yaw(), 45.0f * tween::Evaluate(Ease::InOutQuad, 0.75f), 1.0f);
  EXPECT_EQ(completed, 0);
  s.run.RunFor(0.6);
  EXPECT_NEAR(s.Yaw(), 45.0f, 1e-3f);
  EXPECT_EQ(completed, 1);
  s.run.RunFor(1.0);
  EXPECT_EQ(completed, 1);
}

TEST(Tween, RotationTakesTheShortestWayRound) {
  Scene s;
  s.node->GetTransform().SetLocalEulerAngles({0, -20, 0});
  Tween::RotateLocal(*s.node, glm::vec3(0, 20, 0), 1.0);
  s.run.RunFor(0.5);
  EXPECT_NEAR(std::fmod(s.Yaw() + 360.0f, 360.0f) > 180 ? s.Yaw() - 360.0f : s.Yaw(), 0.0f, 1.5f);
}

TEST(Tween, GameTimeStopsWhileFrozenRealTimeRunsOn) {
  Scene s;
  engine::Object* other = s.run->CreateObject("Other");
  bool called = false;
  engine::Time::SetTimeScale(0);
  Tween::MoveLocal(*s.node, {10, 0, 0}, 1.0);
  Tween::MoveLocal(*other, {10, 0, 0}, 1.0, Settings(Ease::Linear, {}, true));
  Tween::DelayedCall(0.5, [&] { called = true; });
  s.run.RunFor(1.2);
  EXPECT_FLOAT_EQ(s.node->GetTransform().LocalPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 10.0f);
  EXPECT_TRUE(called);
  engine::Time::SetTimeScale(1);
  s.run.RunFor(1.1);
  EXPECT_FLOAT_EQ(s.node->GetTransform().LocalPosition().x, 10.0f);
}

TEST(Tween, CancelDeadTargetAndHiddenOwnerEndItQuietly) {
  Scene s;
  int completed = 0;
  const auto done = [&] { ++completed; };
  // Cancelled half way: it stays where it was, and never completes.
  const tween::TweenId id = Tween::ScaleLocal(*s.node, {3, 3, 3}, 1.0, Settings(Ease::Linear, done));
  s.run.RunFor(0.5);
  Tween::Cancel(id);
  const float x = s.node->GetTransform().LocalScale().x;
  s.run.RunFor(1.0);
  EXPECT_FLOAT_EQ(s.node->GetTransform().LocalScale().x, x);
  EXPECT_FALSE(Tween::IsRunning(id));
  // A target destroyed under a tween.
  engine::Object* doomed = s.run->CreateObject("Doomed");
  const tween::TweenId gone = Tween::MoveLocal(*doomed, {1, 1, 1}, 1.0, Settings(Ease::Linear, done));
  s.run->Destroy(doomed);
  s.run.RunFor(1.5);
  EXPECT_FALSE(Tween::IsRunning(gone));
  // An owner hidden: its tweens stop with its sequences.
  engine::Object* ownerObject = s.run->CreateObject("Owner");
  auto* owner = ownerObject->AddComponent<Owner>();
  Tween::MoveLocal(*s.node, {5, 0, 0}, 1.0, Settings(Ease::Linear, done, false, owner));
  s.run.RunFor(0.2);
  ownerObject->SetActive(false);
  s.run.RunFor(1.5);
  EXPECT_LT(s.node->GetTransform().LocalPosition().x, 5.0f);
  EXPECT_EQ(completed, 0);
}

TEST(Tween, MaterialColourPropertyFollows) {
  Scene s;
  auto mat = std::make_shared<render::Material>("Paint");
  mat->SetColor("_Color", {0, 0, 0, 1});
  bool done = false;
  Tween::Color(mat, "_Color", {1, 0.5f, 0, 1}, 1.0, Settings(Ease::Linear, [&] { done = true; }));
  s.run.RunFor(0.5);
  EXPECT_NEAR(mat->GetColor("_Color").r, 0.5f, 0.05f);
  s.run.RunFor(0.6);
  EXPECT_TRUE(done);
  EXPECT_EQ(mat->GetColor("_Color"), glm::vec4(1, 0.5f, 0, 1));
}

} // namespace
