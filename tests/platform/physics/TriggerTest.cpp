// Trigger volumes: entered once, stayed on every physics step, left once, on both objects (and
// on the body a trigger moves with); hiding or switching off either side gives no leave and a
// fresh enter when it comes back; handlers may show, hide, create and destroy objects.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsTestScene.h"
#include "support/PlatformEngine.h"

using namespace physics_test;
using engine::Object;
using physics::BoxCollider;
using physics::RigidBody;

namespace {

// Keeps the recorded order, which the sequence checks below depend on, and gives an empty vector
// when nothing from that object was heard.
std::vector<Heard> With(const EventRecorder& r, const std::string& other) {
  std::vector<Heard> out;
  for (const Heard& h : r.heard)
    if (h.other == other) out.push_back(h);
  return out;
}

// Entered, then stayed on every following step, then left: nothing else, no gaps.
void ExpectOnePass(const EventRecorder& r, const std::string& other) {
  const std::vector<Heard> seq = With(r, other);
  // Fewer than five events ends this helper before front() and back() could touch an empty vector.
  // ASSERT returns from the helper alone, so the calling test carries on with its next recorder.
  ASSERT_GE(seq.size(), 5u) << r.GetObject().Name() << " heard too little of " << other;
  EXPECT_EQ(seq.front().kind, "entered");
  EXPECT_EQ(seq.back().kind, "left");
  for (std::size_t i = 1; i < seq.size(); ++i) {
    // Step numbers must be consecutive, the final left included: entered on 40 and stayed on 41 to
    // 59 demands left on 60. A repeated event in one step fails here just as a skipped step does.
    EXPECT_EQ(seq[i].step, seq[i - 1].step + 1) << "event " << i;
    if (i + 1 < seq.size()) {
      EXPECT_EQ(seq[i].kind, "stayed") << "event " << i;
    }
  }
}

// One way of crossing the zone. The objects from build are given recorders, and drive may be null
// when physics alone moves the visitor.
struct PassCase {
  const char* name;
  // Builds the visitor; returns the objects whose recorders must hear the pass.
  std::function<std::vector<Object*>(engine::Engine&)> build;
  // Runs before every frame (moves a kinematic visitor).
  std::function<void(engine::Engine&)> drive;
};

class TriggerPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(TriggerPass, EnteredStayedLeftOnBothSides) {
  testsupport::PlatformEngine h;
  // The zone has to exist before build runs, because the moving-body case looks it up by name and
  // turns its trigger off.
  Object* zone = MakeBox(h.engine(), "Zone", {0, 0, 0}, {2, 2, 2}, BodyKind::None, true);
  EventRecorder* zoneEars = Listen(zone);
  std::vector<EventRecorder*> visitorEars;
  for (Object* o : GetParam().build(h.engine())) visitorEars.push_back(Listen(o));
  for (int i = 0; i < 150; ++i) {
    // An empty std::function throws when called, so cases with a null drive are skipped here.
    if (GetParam().drive) GetParam().drive(h.engine());
    h.Step(1, kStep);
  }
  ExpectOnePass(*zoneEars, "Visitor");
  for (EventRecorder* ears : visitorEars) {
    SCOPED_TRACE(ears->GetObject().Name());
    ExpectOnePass(*ears, "Zone");
    // Compares the unfiltered totals, so an event about some third object on one side alone shows
    // up even though ExpectOnePass filters by name.
    EXPECT_EQ(ears->heard.size(), zoneEars->heard.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Visitors, TriggerPass,
    ::testing::Values(
        PassCase{"FallingBall",
                 [](engine::Engine& e) { return std::vector<Object*>{MakeBall(e, "Visitor", {0, 3, 0}, 0.25f)}; },
                 nullptr},
        PassCase{"KinematicBoxMovedByItsTransform",
                 [](engine::Engine& e) {
                   return std::vector<Object*>{MakeBox(e, "Visitor", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic)};
                 },
                 [](engine::Engine& e) {
                   // Goes from x = -3 to about 4 in steps of 0.1, some 70 of the 150 frames, then
                   // rests outside the zone while the remaining frames confirm that nothing
                   // follows the leave.
                   if (Object* v = e.Find("Visitor"); v && v->GetTransform().Position().x < 4)
                     v->GetTransform().Translate({0.1f, 0, 0}, engine::Space::World);
                 }},
        // A car's own trigger: a child of a moving body, passing a solid "Zone" box; the body's
        // object hears it too.
        PassCase{"SensorOnAMovingBody",
                 [](engine::Engine& e) {
                   Object* car = e.CreateObject("Car");
                   car->GetTransform().SetPosition({-4, 0, 0});
                   auto* body = car->AddComponent<RigidBody>();
                   // With no gravity and no collider added to the car itself, the body keeps its
                   // line through the solid Zone at x = 0.
                   body->SetUseGravity(false);
                   body->SetVelocity({5, 0, 0});
                   Object* sensor = MakeBall(e, "Visitor", {-4, 0, 0}, 0.5f, BodyKind::None, true);
                   sensor->GetTransform().SetParent(&car->GetTransform());
                   // Leaves the sensor as the one trigger of the pair, so the events must come
                   // from the moving side.
                   e.Find("Zone")->GetComponent<BoxCollider>()->SetTrigger(false);
                   return std::vector<Object*>{sensor, car};
                 },
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct HideCase {
  const char* name;
  // Called with on = false to take one side out and with on = true to bring it back; each case
  // touches just one of the two objects.
  std::function<void(Object& zone, Object& visitor, bool on)> toggle;
};

class HiddenIsHidden : public ::testing::TestWithParam<HideCase> {};

TEST_P(HiddenIsHidden, NoLeaveWhileHiddenAndAFreshEnterOnReturn) {
  testsupport::PlatformEngine h;
  Object* zone = MakeBox(h.engine(), "Zone", {0, 0, 0}, {2, 2, 2}, BodyKind::None, true);
  // Kinematic and centred in the zone, so it neither falls nor drifts out: any change in the
  // events comes from the toggle.
  Object* visitor = MakeBox(h.engine(), "Visitor", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic);
  EventRecorder* zoneEars = Listen(zone);
  EventRecorder* visitorEars = Listen(visitor);
  h.Step(3, kStep);
  ASSERT_EQ(zoneEars->Count("entered"), 1);
  ASSERT_EQ(visitorEars->Count("entered"), 1);

  GetParam().toggle(*zone, *visitor, false);
  // Taken after the toggle, so an event raised inside the toggle itself would pass the size
  // checks; the later count of zero leaves covers that moment.
  const std::size_t zoneHeard = zoneEars->heard.size();
  const std::size_t visitorHeard = visitorEars->heard.size();
  h.Step(5, kStep);
  EXPECT_EQ(zoneEars->heard.size(), zoneHeard) << "nothing at all while one side is hidden";
  EXPECT_EQ(visitorEars->heard.size(), visitorHeard);
  // The pair must be forgotten, not just muted, or the return would count as a stay instead of an
  // enter.
  EXPECT_EQ(World().TriggerPairCount(), 0u);

  GetParam().toggle(*zone, *visitor, true);
  h.Step(3, kStep);
  for (EventRecorder* ears : {zoneEars, visitorEars}) {
    SCOPED_TRACE(ears->GetObject().Name());
    // Counts run over the whole test: one enter from before the hiding and one from the return.
    EXPECT_EQ(ears->Count("entered"), 2) << "back while still inside: a new enter";
    EXPECT_EQ(ears->Count("left"), 0);
    EXPECT_EQ(ears->heard.back().kind, "stayed");
  }

  // Well clear of the zone, with the visitor still active, so this time the pair ends by
  // separation.
  visitor->GetTransform().SetPosition({5, 0, 0});
  h.Step(2, kStep);
  EXPECT_EQ(zoneEars->Count("left"), 1) << "an ordinary exit still leaves";
  EXPECT_EQ(visitorEars->Count("left"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenIsHidden,
    ::testing::Values(HideCase{"ZoneObjectHidden", [](Object& z, Object&, bool on) { z.SetActive(on); }},
                      HideCase{"VisitorObjectHidden", [](Object&, Object& v, bool on) { v.SetActive(on); }},
                      HideCase{"ZoneColliderDisabled",
                               [](Object& z, Object&, bool on) { z.GetComponent<BoxCollider>()->SetEnabled(on); }},
                      HideCase{"VisitorColliderDisabled",
                               [](Object&, Object& v, bool on) { v.GetComponent<BoxCollider>()->SetEnabled(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerHandlers, MayHideShowCreateAndDestroyDuringTheStep) {
  testsupport::PlatformEngine h;
  engine::Engine& e = h.engine();
  Object* zone = MakeBox(e, "Zone", {0, 0, 0}, {4, 2, 4}, BodyKind::None, true);
  Object* doomed = MakeBall(e, "Doomed", {1, 0, 1}, 0.3f, BodyKind::Kinematic);
  Object* sleeper = MakeBall(e, "Sleeper", {-1, 0, -1}, 0.3f, BodyKind::Kinematic);
  sleeper->SetActive(false);
  Object* runner = MakeBox(e, "Runner", {-4, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic);
  EventRecorder* zoneEars = Listen(zone);
  EventRecorder* runnerEars = Listen(runner);
  // Stays 0 if the handler never gets to the Runner, which the ASSERT after the loop catches
  // before the step comparisons use it.
  std::uint64_t handlerStep = 0;
  zoneEars->onEntered = [&](physics::Collider& other) {
    // The zone's other visitors come through this handler too, Doomed among them; without the
    // filter they would set off the changes as well.
    if (other.GetObject().Name() != "Runner") return;
    handlerStep = World().Steps();
    other.GetObject().SetActive(false);
    // The doomed pointer must not be used from here on, so later checks go by name.
    e.Destroy(e.Find("Doomed"));
    sleeper->SetActive(true);
    MakeBall(e, "Newcomer", {1, 0, -1}, 0.3f, BodyKind::Kinematic);
  };
  for (int i = 0; i < 40; ++i) {
    // Forty moves of 0.1 take the runner from x = -4 to about 0, the middle of the zone, so its
    // silence after the handler comes from being hidden and not from having passed through.
    runner->GetTransform().Translate({0.1f, 0, 0}, engine::Space::World);
    h.Step(1, kStep);
  }
  ASSERT_GT(handlerStep, 0u);
  EXPECT_EQ(zoneEars->Count("entered", "Runner"), 1);
  EXPECT_EQ(zoneEars->Count("stayed", "Runner") + zoneEars->Count("left", "Runner"), 0);
  EXPECT_TRUE(runnerEars->heard.empty()) << "the runner was hidden before its side of the event";
  // Doomed may still be heard in the handler's own step, since its event can be delivered before
  // the Runner's, but not in a later one.
  for (const Heard& heard : With(*zoneEars, "Doomed")) EXPECT_LE(heard.step, handlerStep);
  EXPECT_EQ(zoneEars->Count("left", "Doomed"), 0) << "destroyed is gone, not left";
  EXPECT_EQ(e.Find("Doomed"), nullptr);
  (void)doomed;
  for (const char* late : {"Sleeper", "Newcomer"}) {
    const auto seq = With(*zoneEars, late);
    ASSERT_FALSE(seq.empty()) << late;
    EXPECT_EQ(seq.front().kind, "entered") << late;
    EXPECT_GT(seq.front().step, handlerStep) << late << " joins after the step that asked for it";
  }
  // Sleeper and Newcomer remain; the hidden Runner and the destroyed Doomed must hold no pair.
  EXPECT_EQ(World().TriggerPairCount(), 2u);
}

TEST(TriggerHandlers, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
  testsupport::PlatformEngine h;
  Object* zone = MakeBox(h.engine(), "Zone", {0, 0, 0}, {2, 2, 2}, BodyKind::None, true);
  // This recorder throws while the second one, on the same object, has to hear the same enter.
  Listen(zone)->onEntered = [](physics::Collider&) { throw std::runtime_error("boom"); };
  EventRecorder* second = Listen(zone);
  MakeBall(h.engine(), "Visitor", {0, 0, 0}, 0.2f, BodyKind::Kinematic);
  h.Step(2, kStep);
  EXPECT_EQ(second->Count("entered"), 1);
  // Looks for the name of the event in the error log, not for the exception's own text.
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "trigger entered"));
}

} // namespace
