// The small visual-effect components, each on its own object: colour cycling, stored colours,
// texture scrolling, spinning, timed showing and hiding, the disable relay, screen-awake and the
// frame-rate text.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenSleep.h"
#include "platform/ui/Text.h"
#include "presentation/DisableObject.h"
#include "presentation/EnableAfterTime.h"
#include "presentation/FPSCounter.h"
#include "presentation/MatColorAnimator.h"
#include "presentation/NeverSleep.h"
#include "presentation/OnDisableEvent.h"
#include "presentation/SetColor.h"
#include "presentation/WaterMovement.h"
#include "presentation/objRotation.h"
#include "support/HeadlessEngine.h"
#include "support/TempAssets.h"

namespace {

using engine::Object;
using render::Material;

// The destructor body runs before `h` is destroyed, so the engine still exists while the screen
// timeout, the material library and the echo level are put back. All three are static state that
// would otherwise carry over into the next test.
class VisualEffectsTest : public ::testing::Test {
protected:
  testsupport::HeadlessEngine h;
  VisualEffectsTest() { engine::Log::SetEchoLevel(engine::LogLevel::Error); }
  ~VisualEffectsTest() override {
    render::ScreenSleep::SetTimeout(render::SleepTimeout::SystemSetting);
    render::MaterialLibrary::Forget();
    engine::Log::SetEchoLevel(engine::LogLevel::Debug);
  }
};

TEST_F(VisualEffectsTest, MatColorAnimatorVisitsEachColourInTurnOrStopsAfterTheFirst) {
  const std::vector<glm::vec4> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (bool active : {true, false}) {
    SCOPED_TRACE(active);
    auto mat = std::make_shared<Material>("Sign");
    mat->SetColor(glm::vec4(0, 0, 0, 1));
    auto* a = h->CreateObject("sign")->AddComponent<MatColorAnimator>();
    // The fields are filled in between adding the component and the first step, so the animator
    // has its material and colours when it starts.
    a->isActive = active;
    a->mat = mat;
    a->animationColors = colours;
    a->speed = 20.0f; // half a second per colour
    h.Step(15);       // a quarter second in: halfway to red
    // A quarter of the half-second tween has to blend from black to red, giving a red of about
    // 0.5. The tolerance covers about one frame, which moves the colour by 1/30.
    EXPECT_NEAR(mat->Color().r, 0.5f, 0.05f);
    // Each change of index happens as a tween arrives: the colour is then the one it went for.
    std::vector<int> visited{a->indexColor};
    std::vector<int> changedAt;
    // With the 15 frames already run this reaches 2.75 s. Arrivals fall at 0.5, 1.0, 1.5, 2.0 and
    // 2.5 s, so an active animator adds five entries to the starting index.
    for (int frame = 0; frame < 150; ++frame) {
      h.Step();
      if (a->indexColor == visited.back()) continue;
      // `visited.back()` is still the index before the change, so this compares with the colour
      // just reached. Pushing the new index first would compare with the colour the next tween is
      // heading for.
      EXPECT_EQ(mat->Color(), colours[static_cast<std::size_t>(visited.back())]);
      visited.push_back(a->indexColor);
      changedAt.push_back(frame);
    }
    if (active) {
      EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1, 2}));
      // Half a second is 30 frames, and an arrival may land one frame to either side. The gaps are
      // measured between changes, so the 15 frames run beforehand don't matter.
      for (std::size_t i = 1; i < changedAt.size(); ++i) EXPECT_NEAR(changedAt[i] - changedAt[i - 1], 30, 1);
    } else {
      // Inactive does not mean idle: the first tween still runs to its end and leaves the first
      // colour in place, and only the move to the next index is missing.
      EXPECT_EQ(visited, (std::vector<int>{0}));
      EXPECT_EQ(mat->Color(), colours[0]);
      EXPECT_EQ(a->RunningSequences(), 0);
    }
    h->Destroy(&a->GetObject());
    h.Step();
  }
}

TEST_F(VisualEffectsTest, SetColorPaintsTheStoredColoursAndAFreshInstallGivesZeroes) {
  auto body = render::MaterialLibrary::Find("DisplayBody");
  auto ring = render::MaterialLibrary::Find("DisplayRing");
  auto* s = h->CreateObject("display")->AddComponent<SetColor>();
  s->bodyMat = body;
  s->ringMat = ring;
  h.Step();
  // With nothing stored, all four channels are zero, alpha included, so a fresh install gives
  // transparent black and not opaque black.
  EXPECT_EQ(body->GetColor("_Color"), glm::vec4(0.0f));
  EXPECT_EQ(ring->GetColor("_Color"), glm::vec4(0.0f));

  // (1, 0.5, 0.25, 1) as a colour record.
  engine::Prefs::SetString("BodyColor", "AAAAgD8AAAA/AACAPgAAgD8=");
  // A second component is needed because the first took its colours before the string was stored.
  // Its `ringMat` stays unset, so the step also shows that a missing material is tolerated.
  auto* again = h->CreateObject("display2")->AddComponent<SetColor>();
  again->bodyMat = body;
  h.Step();
  EXPECT_EQ(body->GetColor("_Color"), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
}

TEST_F(VisualEffectsTest, WaterMovementRepeatsEveryTwoSecondsAlongItsAxesOnly) {
  struct Case {
    bool u, v;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << c.u << c.v);
    Object* o = h->CreateObject("water");
    auto* r = o->AddComponent<render::MeshRenderer>();
    // Kept from before the component exists, to tell at the end whether the renderer still holds
    // the same material.
    auto shared = r->SharedMaterial();
    auto* w = o->AddComponent<WaterMovement>();
    w->u = c.u;
    w->v = c.v;
    // The renderer is already linked before any frame has run, so the MeshRenderer has to be on
    // the object before WaterMovement is added.
    ASSERT_EQ(w->rend.Get(), r);
    h.Step(20);
    // Read through the renderer again and not through `shared`, so the offset is the one in use
    // even if the component has put an instance in its place.
    const glm::vec2 first = r->SharedMaterial()->GetTextureOffset("_MainTex");
    const double at = engine::Time::Now();
    h.Step(120); // two seconds of game time later
    const glm::vec2 later = r->SharedMaterial()->GetTextureOffset("_MainTex");
    EXPECT_NEAR(engine::Time::Now() - at, 2.0, 1e-9);
    EXPECT_NEAR(later.x, first.x, 1e-4);
    EXPECT_NEAR(later.y, first.y, 1e-4);
    // The offset follows from absolute game time and not from when the component was added: at 3.0
    // s, 3.0 * 0.5 is 1.5 and the offset 0.5. Cases that start later therefore need no correction.
    const float t = static_cast<float>(std::fmod(engine::Time::Now() * 0.5, 1.0));
    EXPECT_NEAR(later.x, c.u ? t : 0.0f, 1e-4);
    EXPECT_NEAR(later.y, c.v ? t : 0.0f, 1e-4);
    if (!c.u && !c.v) {
      EXPECT_EQ(r->SharedMaterial(), shared) << "left alone: no instance made";
    }
    h->Destroy(o);
    h.Step();
  }
}

TEST_F(VisualEffectsTest, ObjRotationTurnsOneDegreePerFrameWhateverTheFrameLength) {
  for (double dt : {1.0 / 60.0, 1.0 / 20.0}) {
    Object* o = h->CreateObject("spinner");
    // The 10 degree tilt tells the two possible axes apart. A quarter turn about the object's own
    // tilted axis would bring the height of its forward vector to 0, while a turn about the
    // world's vertical keeps it at about 0.17 in size.
    o->GetTransform().SetEulerAngles({10, 0, 0});
    o->AddComponent<objRotation>();
    h.Step(1, dt); // started
    // Sampled after the starting frame, so exactly 90 frames lie between the two directions
    // whatever that first frame did.
    const glm::vec3 before = o->GetTransform().Forward();
    h.Step(90, dt);
    const glm::vec3 after = o->GetTransform().Forward();
    // A quarter turn about the world's vertical axis; the tilt stays.
    const float yaw = glm::degrees(std::atan2(glm::cross(glm::vec3(before.x, 0, before.z), glm::vec3(after.x, 0, after.z)).y,
                                              before.x * after.x + before.z * after.z));
    // 90 frames last 1.5 s at one length and 4.5 s at the other, yet both must give 90 degrees; a
    // turn scaled by time would differ threefold. The absolute value leaves the direction of the
    // turn open.
    EXPECT_NEAR(std::abs(yaw), 90.0f, 0.01f) << dt;
    EXPECT_NEAR(after.y, before.y, 1e-4);
    h->Destroy(o);
  }
}

TEST_F(VisualEffectsTest, TimedShowingAndHidingCountGameTimeAndRestartOnEachShowing) {
  // Made hidden and shown once set up, as a scene load would.
  Object* hint = h->CreateObject("hint");
  hint->SetActive(false);
  hint->AddComponent<DisableObject>()->wait = 1.0f;
  Object* target = h->CreateObject("later");
  target->SetActive(false);
  Object* timer = h->CreateObject("timer");
  timer->SetActive(false);
  // The delay and the target are set while the timer is hidden, because the count begins when it
  // is shown.
  auto* e = timer->AddComponent<EnableAfterTime>();
  e->targetObject = target;
  e->delay = 0.5f;
  hint->SetActive(true);
  timer->SetActive(true);

  // The running total is 0.45 s, short of both the 0.5 s delay and the 1 s wait. The next two runs
  // bring it to 0.55 s and 1.05 s, each just past one of them.
  h.RunFor(0.45);
  EXPECT_FALSE(target->ActiveSelf());
  EXPECT_TRUE(hint->ActiveSelf());
  h.RunFor(0.1);
  EXPECT_TRUE(target->ActiveSelf());
  h.RunFor(0.5);
  EXPECT_FALSE(hint->ActiveSelf());

  // Shown again by something else: it hides itself again a second later, not while the game
  // is frozen.
  hint->SetActive(true);
  engine::Time::SetTimeScale(0);
  // Twice the wait passes in real time while game time stands still, so none of it may count.
  h.RunFor(2.0);
  EXPECT_TRUE(hint->ActiveSelf());
  engine::Time::SetTimeScale(1);
  // Only now does the second wait advance: 0.95 s is still short of 1 s, and the 0.1 s after it
  // goes past. Time left over from the first showing would hide the object too early.
  h.RunFor(0.95);
  EXPECT_TRUE(hint->ActiveSelf());
  h.RunFor(0.1);
  EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(VisualEffectsTest, OnDisableEventRunsItsBoundCallsEachTimeItsObjectIsHidden) {
  testsupport::TempAssets assets{h.data().path()};
  assets.Write("scenes/Relay.json", R"({"objects": [
      {"id": 1, "name": "panel", "components": [{"type": "OnDisableEvent", "eventDisable": [
          {"target": 2, "component": "Object", "method": "SetActive", "arg": true},
          {"target": 3, "component": "Object", "method": "SetActive", "arg": false}]}]},
      {"id": 2, "name": "shownAfter", "active": false},
      {"id": 3, "name": "hiddenAfter"}]})");
  ASSERT_TRUE(h->Scenes().Load("Relay"));
  h.Step();
  Object* panel = h->Find("panel");
  ASSERT_TRUE(panel);
  Object* shown = nullptr;
  // Looked up while it is still active, since the pointer is needed after the relay has hidden it.
  Object* hidden = h->Find("hiddenAfter");
  int calls = 0;
  // A listener added at run time shares the event with the two calls bound in the scene data, so
  // the counter shows how often the event fires without replacing them.
  panel->GetComponent<OnDisableEvent>()->eventDisable.AddListener([&] { ++calls; });
  panel->SetActive(false);
  shown = h->Find("shownAfter");
  ASSERT_TRUE(shown);
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_EQ(calls, 1);
  panel->SetActive(true);
  panel->SetActive(false);
  // Two hidings give two calls; the showing in between adds none.
  EXPECT_EQ(calls, 2);
  // Leaving the scene hides everything in it: the relay must not trip over objects going too.
  ASSERT_TRUE(h->Scenes().Load("Relay"));
  h.Step();
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, ""));
}

TEST_F(VisualEffectsTest, NeverSleepKeepsTheScreenAwakeAndOutlivesItsScene) {
  testsupport::TempAssets assets{h.data().path()};
  assets.Write("scenes/First.json", R"({"objects": [{"id": 1, "name": "ScreenAwake", "components": [{"type": "NeverSleep"}]}]})");
  assets.Write("scenes/Second.json", R"({"objects": [{"id": 1, "name": "Other"}]})");
  ASSERT_TRUE(h->Scenes().Load("First"));
  // Checked before any frame is stepped, so the setting must already be in force when the load
  // returns.
  EXPECT_TRUE(render::ScreenSleep::NeverSleeps());
  h.Step();
  ASSERT_TRUE(h->Scenes().Load("Second"));
  h.Step();
  EXPECT_TRUE(h->Find("Other"));
  // Finding the objects of both scenes shows that the second load did replace the scene while the
  // first scene's object was carried over.
  EXPECT_TRUE(h->Find("ScreenAwake"));
}

TEST_F(VisualEffectsTest, FpsCounterShowsTheSmoothedRateTwiceASecond) {
  EXPECT_EQ(FPSCounter::Format(59.7f), "60 FPS");
  EXPECT_EQ(FPSCounter::Format(59.4f), "59 FPS");
  // A half rounds up: rounding halves to the even neighbour would give 120 here.
  EXPECT_EQ(FPSCounter::Format(120.5f), "121 FPS");
  auto* text = h->CreateObject("txtFps")->AddComponent<ui::Text>();
  auto* fps = h->CreateObject("fps")->AddComponent<FPSCounter>();
  fps->txtFps = text;
  h.Step(1, 1.0 / 59.7); // started
  std::vector<int> updates;
  for (int frame = 0; frame < 240; ++frame) {
    h.Step(1, 1.0 / 59.7);
    // The counter sets its elapsed time back to exactly zero when it refreshes the text, which
    // marks the frames of the updates.
    if (fps->elapsedTime == 0.0f) updates.push_back(frame);
  }
  EXPECT_EQ(text->text, "60 FPS");
  // `deltaTime` holds the smoothed length of a frame in seconds, so its inverse is the rate.
  EXPECT_NEAR(1.0 / fps->deltaTime, 59.7, 0.01);
  // Every 0.5 s of real time: 30 frames at 59.7 a second.
  ASSERT_GE(updates.size(), 7u);
  // 29 frames last 0.486 s and 30 last 0.503 s, so the half second is first reached on the
  // thirtieth. 240 frames hold about eight such spans.
  for (std::size_t i = 1; i < updates.size(); ++i) EXPECT_EQ(updates[i] - updates[i - 1], 30);
  // Real time, not game time: a frozen game still counts.
  engine::Time::SetTimeScale(0);
  // Two seconds of real time leave room for several refreshes and for the smoothed value to settle
  // from 59.7 to the new rate.
  h.Step(60, 1.0 / 30.0);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(text->text, "30 FPS");
}

} // namespace
