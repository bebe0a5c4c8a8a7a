// The gameplay props: the HUD arrow, the pick-up draw, shattering and vanishing props, the
// effect trigger, the tag relay, the air-time leveller, the camera preset, the mode hand-over
// and the start-up input type.

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "game/CamConfig.h"
#include "game/DestroyAble.h"
#include "game/DirectionArrow.h"
#include "game/ExplodeNow.h"
#include "game/GameTestScene.h"
#include "game/GroundAligner.h"
#include "game/ModeHandler.h"
#include "game/PickUpController.h"
#include "game/TestingValues.h"
#include "game/TriggerEventHandler.h"
#include "game/WheelTrigger.h"
#include "platform/effects/MeshExplosion.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/HeadlessEngine.h"

using namespace game_test;
using engine::Object;

namespace {

// --- DirectionArrow ------------------------------------------------------------------------

struct ArrowCase {
  const char* name;
  glm::vec3 destination; // the car stands at the origin facing +z
  // Expected z angle in degrees. The rows fit the signed bearing from +z towards +x, less 180:
  // right is 90 - 180 = -90, left is -90 - 180 = -270, so the value is not wrapped into -180..180.
  float rot;
  // Whole units with the fraction dropped, so 12.7 reads "12". Height counts here though it does
  // not turn the arrow: (-4, 3, 0) is 5 away.
  std::string distanceText;
};

class DirectionArrowAim : public ::testing::TestWithParam<ArrowCase> {};

// Steps once without a destination to see the defaults, then once with it, so the same arrow shows
// both the idle state and the aimed one.
TEST_P(DirectionArrowAim, TurnsTheGraphicAndShowsTheDistance) {
  testsupport::HeadlessEngine run;
  Object* car = run->CreateObject("Car");
  Object* target = run->CreateObject("Target");
  target->GetTransform().SetPosition(GetParam().destination);
  Object* hud = run->CreateObject("Arrow");
  ui::Image* img = hud->AddComponent<ui::Image>();
  auto* arrow = hud->AddComponent<DirectionArrow>();
  // The aim and the distance have separate reference objects. The test gives both the car, so one
  // destination settles the angle and the text together.
  arrow->source = car;
  arrow->arrowDistFrom = car;
  arrow->distance = true;
  arrow->txtDist = Label(run.engine(), "txtDist");
  run.Step();
  EXPECT_EQ(arrow->arrow.Get(), img); // its own image by default
  EXPECT_EQ(arrow->rot, 0.0f);        // nothing without a destination
  arrow->destination = target;
  run.Step();
  EXPECT_NEAR(arrow->rot, GetParam().rot, 1e-3f);
  // The half turn about y belongs to the graphic's resting pose; the aim itself goes into z.
  const glm::quat expected = engine::Transform::FromEuler({0, 180, GetParam().rot});
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
  // above 0.9999 leaves an error of at most about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(img->GetTransform().LocalRotation(), expected)), 0.9999f);
  EXPECT_EQ(arrow->txtDist->text, GetParam().distanceText);
}

INSTANTIATE_TEST_SUITE_P(Targets, DirectionArrowAim,
                         ::testing::Values(ArrowCase{"Ahead", {0, 0, 25}, -180, "25"}, ArrowCase{"Right", {12.7f, 0, 0}, -90, "12"},
                                           ArrowCase{"Behind", {0, 0, -3}, 0, "3"}, ArrowCase{"Left", {-4, 3, 0}, -270, "5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- PickUpController ----------------------------------------------------------------------

struct PickCase {
  int items;
  std::uint64_t seed;
  // Both bounds are inclusive. Equal bounds, as in the five-item row, demand an exact count.
  int minShown, maxShown;
};

class PickUpDraw : public ::testing::TestWithParam<PickCase> {};

// Checks the draw from two sides: which objects ended up active, and what the controller's lists
// say. The checks together prove that the listed items are exactly the visible ones.
TEST_P(PickUpDraw, ShowsADistinctRandomHandful) {
  const PickCase c = GetParam();
  testsupport::HeadlessEngine run(c.seed);
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  auto* pc = run->CreateObject("PickUps")->AddComponent<PickUpController>();
  std::vector<Object*> items;
  for (int i = 0; i < c.items; ++i) {
    items.push_back(run->CreateObject("Pick" + std::to_string(i)));
    // Pushed in the same order as the local vector, so an index from finishedList can be looked up
    // in items below.
    pc->pickItems.emplace_back(items.back());
  }
  run.Step();
  // The items are not hidden by the test, so a count below the total shows that the controller
  // switched the rest off.
  const int shown = static_cast<int>(std::count_if(items.begin(), items.end(), [](Object* o) { return o->ActiveSelf(); }));
  EXPECT_GE(shown, c.minShown);
  EXPECT_LE(shown, c.maxShown);
  EXPECT_EQ(static_cast<int>(pc->finishedList.size()), shown);
  // A set drops repeats, so equal sizes mean no index was drawn twice.
  EXPECT_EQ(std::set<int>(pc->finishedList.begin(), pc->finishedList.end()).size(), pc->finishedList.size());
  // A drawn index leaves uniqueNumbers, so the two lists share out the whole range: with 20 items,
  // 11 drawn must leave 9.
  EXPECT_EQ(pc->finishedList.size() + pc->uniqueNumbers.size(), static_cast<std::size_t>(c.items));
  // With the distinct indices and the matching count above, this also rules out an active item
  // that is missing from the list.
  for (int index : pc->finishedList) EXPECT_TRUE(items[static_cast<std::size_t>(index)]->ActiveSelf());
}

// The same bounds over several seeds guard against a range that holds by luck. The last row asks
// for more than the 5 items there are, and the draw must stop at 5 without repeating any.
INSTANTIATE_TEST_SUITE_P(Draws, PickUpDraw,
                         ::testing::Values(PickCase{20, 1, 8, 14}, PickCase{20, 2, 8, 14}, PickCase{20, 3, 8, 14},
                                           PickCase{20, 4, 8, 14}, PickCase{20, 5, 8, 14},
                                           PickCase{5, 1, 5, 5})); // fewer than asked: all of them

// A fixed seed cannot show that the draw varies, so 40 seeds are compared. The thresholds leave
// room for chance: five of the seven possible counts from 8 to 14, and 35 different lists out of
// 40.
TEST(PickUpDraw, DrawsDifferSetToSetAndCoverTheRange) {
  std::set<int> counts;
  std::set<std::vector<int>> sets;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    testsupport::HeadlessEngine run(seed);
    auto* pc = run->CreateObject("PickUps")->AddComponent<PickUpController>();
    for (int i = 0; i < 20; ++i) pc->pickItems.emplace_back(run->CreateObject("Pick"));
    run.Step();
    counts.insert(static_cast<int>(pc->finishedList.size()));
    // Vectors compare element by element, so the same items drawn in another order count as a
    // different list.
    sets.insert(pc->finishedList);
  }
  // The set is sorted, so its first and last elements are the smallest and largest counts seen.
  EXPECT_EQ(*counts.begin() >= 8 && *counts.rbegin() <= 14, true);
  EXPECT_GE(counts.size(), 5u);
  EXPECT_GE(sets.size(), 35u);
}

// --- Trigger props -------------------------------------------------------------------------

TEST(TriggerEventHandler, DefaultTagReactsToThePlayersCarOnly) {
  // Runs the same visit with three tags in a fresh engine each time. The relay's own tag filter is
  // left untouched, so the result shows its default.
  for (const char* tag : {"Player", "Untagged", "Traffic"}) {
    SCOPED_TRACE(tag);
    testsupport::HeadlessEngine run;
    auto* relay = Trigger(run.engine(), "Gate", "Untagged", {0, 0, 0})->AddComponent<TriggerEventHandler>();
    int enter = 0, stay = 0, exit = 0;
    relay->Enter.AddListener([&] { ++enter; });
    relay->Stay.AddListener([&] { ++stay; });
    relay->Exit.AddListener([&] { ++exit; });
    Object* visitor = StandIn(run.engine());
    visitor->SetTag(tag);
    // One step with the visitor still outside, so that moving it to the origin is a real entry.
    run.Step(1, kStep);
    visitor->GetTransform().SetPosition({0, 0, 0});
    // Five steps inside make one Enter and four Stay calls: the step that enters does not count as
    // a stay.
    run.Step(5, kStep);
    visitor->GetTransform().SetPosition({0, 0, -100});
    // Two steps after the jump away still give a single Exit.
    run.Step(2, kStep);
    const bool player = std::string(tag) == "Player";
    EXPECT_EQ(enter, player ? 1 : 0);
    EXPECT_EQ(stay, player ? 4 : 0);
    EXPECT_EQ(exit, player ? 1 : 0);
  }
}

// The second call comes 5 s after the first. At 9.9 s the object must still exist and at 10.1 s it
// must be gone, which puts the delay at about 10 s from the first call; a restarted delay would
// keep the object until about 15 s.
TEST(DestroyAble, FirstCallRemovesTheObjectAfterItsTimeOut) {
  testsupport::HeadlessEngine run;
  Object* prop = run->CreateObject("Cone");
  auto* d = prop->AddComponent<DestroyAble>();
  // The reference turns false once the object is destroyed, so it can be tested where the raw
  // pointer no longer may be used.
  engine::Ref<Object> ref(prop);
  d->PhysX();
  EXPECT_TRUE(d->isTriggered);
  run.RunFor(5.0);
  d->PhysX(); // a later call does not restart the delay
  run.RunFor(4.9);
  EXPECT_TRUE(ref);
  run.RunFor(0.2);
  EXPECT_FALSE(ref);
}

// The same contact is made with two tags. The prop must vanish and leave pieces for the player,
// and stay whole for anything else.
TEST(ExplodeNow, PlayerContactShattersThePropOthersDoNot) {
  for (const char* tag : {"Untagged", "Player"}) {
    SCOPED_TRACE(tag);
    testsupport::HeadlessEngine run;
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    auto* tool = run->CreateObject("Shatter")->AddComponent<effects::MeshExplosion>();
    // Two pieces along each of three axes make 2 x 2 x 2 = 8, the number expected below.
    tool->piecesPerAxis = 2;
    Object* fence = Trigger(run.engine(), "Fence", "Untagged", {0, 0, 0});
    fence->AddComponent<ExplodeNow>();
    engine::Ref<Object> ref(fence);
    Object* visitor = StandIn(run.engine());
    visitor->SetTag(tag);
    run.Step(1, kStep);
    // The test never assigns the tool, so the component must have found it in the scene by itself.
    // This is read before the contact, while the fence surely exists.
    EXPECT_EQ(fence->GetComponent<ExplodeNow>()->shatterTool.Get(), tool);
    visitor->GetTransform().SetPosition({0, 0, 0});
    run.Step(2, kStep);
    const bool player = std::string(tag) == "Player";
    // From here on the fence may be gone, so only the reference is asked, not the pointer.
    EXPECT_EQ(static_cast<bool>(ref), !player);
    EXPECT_EQ(tool->LivePieces(), player ? 8 : 0);
  }
}

// The tag to react to is set on the component, so here even the player's tag must leave the effect
// hidden.
TEST(WheelTrigger, MatchingTagShowsTheEffect) {
  for (const char* tag : {"Wheel", "Player"}) {
    SCOPED_TRACE(tag);
    testsupport::HeadlessEngine run;
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    Object* fx = run->CreateObject("Sparks");
    // Starts hidden; otherwise an active effect at the end would prove nothing.
    fx->SetActive(false);
    auto* wt = Trigger(run.engine(), "Pad", "Untagged", {0, 0, 0})->AddComponent<WheelTrigger>();
    wt->spawnFx = fx;
    wt->tagToCompare = "Wheel";
    Object* visitor = StandIn(run.engine());
    visitor->SetTag(tag);
    run.Step(1, kStep);
    visitor->GetTransform().SetPosition({0, 0, 0});
    run.Step(2, kStep);
    EXPECT_EQ(fx->ActiveSelf(), std::string(tag) == "Wheel");
  }
}

// --- GroundAligner -------------------------------------------------------------------------

struct AirCase {
  const char* name;
  double airborne; // seconds since leaving the ground
  // Tag of the ground below the car, not of the car itself.
  const char* groundTag;
  bool levelled;
};

class GroundAlignerAir : public ::testing::TestWithParam<AirCase> {};

// Hangs a tilted car in the air for a set time and compares its tilt before and after. The cases
// at 0.7 s and 0.9 s lie on either side of the threshold in the name.
TEST_P(GroundAlignerAir, LevelsTheBodyAfterThreeQuartersOfASecond) {
  const AirCase c = GetParam();
  testsupport::HeadlessEngine run;
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  vehicle::VehicleSettings::Reset();
  Object* ground = run->CreateObject("Ground");
  ground->SetTag(c.groundTag);
  // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<physics::BoxCollider>()->SetSize({400, 1, 400});
  // High above the ground, rolled 30 degrees, without gravity so it keeps its height and pose.
  vehicle::VehicleController* car = vehicle::CarBuilder::Build(run.engine(), vehicle::VehicleTuning{}, {0, 30, 0});
  car->SetUsePlayerInput(false);
  car->Body()->SetUseGravity(false);
  car->GetTransform().SetRotation(engine::Transform::FromEuler({0, 0, 30}));
  auto* aligner = car->GetObject().AddComponent<GroundAligner>();
  // Angle between the car's up axis and the world's, 30 degrees for the roll set above.
  const float tiltBefore = glm::degrees(std::acos(glm::dot(car->GetTransform().Up(), glm::vec3(0, 1, 0))));
  run.RunFor(c.airborne, kStep);
  // The air time has to run in each case, also over the tagged ground, so a missing levelling
  // there is not due to a stopped clock.
  EXPECT_NEAR(aligner->airTime, c.airborne, 0.03);
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
  // clamp prevents that when the car is nearly level.
  const float tiltAfter = glm::degrees(std::acos(glm::clamp(glm::dot(car->GetTransform().Up(), glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
  if (c.levelled) {
    // Levelling is gradual and has had only a fraction of a second at 0.9 s, so a drop of half a
    // degree is enough.
    EXPECT_LT(tiltAfter, tiltBefore - 0.5f);
  } else {
    EXPECT_NEAR(tiltAfter, tiltBefore, 0.05f);
  }
  // The settings are shared by the whole process, so they are put back for the tests that follow.
  vehicle::VehicleSettings::Reset();
}

// The second and third rows differ only in the ground's tag, so the tag alone decides whether a
// long flight is levelled.
INSTANTIATE_TEST_SUITE_P(Flights, GroundAlignerAir,
                         ::testing::Values(AirCase{"ShortHop", 0.7, "Untagged", false}, AirCase{"LongJump", 0.9, "Untagged", true},
                                           AirCase{"OverStuntsFall", 0.9, "StuntsFall", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here gravity stays on: the car drops from a height of 3, is checked once while falling and once
// at rest.
TEST(GroundAligner, GroundContactRestartsTheAirTime) {
  testsupport::HeadlessEngine run;
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  vehicle::VehicleSettings::Reset();
  Object* ground = run->CreateObject("Ground");
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<physics::BoxCollider>()->SetSize({400, 1, 400});
  vehicle::VehicleController* car = vehicle::CarBuilder::Build(run.engine(), vehicle::VehicleTuning{}, {0, 3, 0});
  car->SetUsePlayerInput(false);
  auto* aligner = car->GetObject().AddComponent<GroundAligner>();
  run.RunFor(0.3, kStep);
  EXPECT_GT(aligner->airTime, 0.1f);
  run.RunFor(3.0, kStep);
  EXPECT_TRUE(car->IsGrounded());
  // Compared exactly, as contact sets the time back to zero instead of letting it run down.
  EXPECT_EQ(aligner->airTime, 0.0f);
  vehicle::VehicleSettings::Reset();
}

// --- Camera, mode, input -------------------------------------------------------------------

TEST(CamConfig, SetsTheChaseCameraAboveTheMainCamera) {
  testsupport::HeadlessEngine run;
  Object* rig = run->CreateObject("CameraRig");
  auto* chase = rig->AddComponent<vehicle::ChaseCamera>();
  Object* cam = run->CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  // The preset is given no camera. It has to start from the object tagged MainCamera and find the
  // chase camera on its parent.
  cam->GetTransform().SetParent(&rig->GetTransform());
  auto* preset = run->CreateObject("Preset")->AddComponent<CamConfig>();
  // Both numbers are exact in binary, so the checks below can compare without a tolerance.
  preset->tpsDistance = 8.5f;
  preset->tpsHeight = 3.25f;
  run.Step();
  EXPECT_EQ(preset->cam.Get(), chase);
  EXPECT_EQ(chase->Distance(), 8.5f);
  EXPECT_EQ(chase->Height(), 3.25f);
}

struct ModeCase {
  int stored; // -1: nothing stored
  bool testing;
  Mode testMode;
  // What the static ModeHandler::mode must hold after the hand-over.
  Mode expected;
};

class ModeHandlerHandOver : public ::testing::TestWithParam<ModeCase> {};

// Reads the mode straight after activation, with no engine step between, so the hand-over must
// already be done by then for other objects to rely on it.
TEST_P(ModeHandlerHandOver, TakesTheStoredModeUnlessTesting) {
  const ModeCase c = GetParam();
  testsupport::HeadlessEngine run;
  // For -1 the key is left absent, which is a different case from a stored 0.
  if (c.stored >= 0) engine::Prefs::SetInt("SelectedMode", c.stored);
  ModeHandler::mode = Mode::Traffic; // a value left from an earlier scene
  Object* o = run->CreateObject("ModeHandler");
  // Kept inactive while the fields are filled in, because the component acts on activation and
  // would otherwise see the default testing values.
  o->SetActive(false);
  auto* mh = o->AddComponent<ModeHandler>();
  mh->testing = c.testing;
  mh->testMode = c.testMode;
  o->SetActive(true);
  EXPECT_EQ(ModeHandler::mode, c.expected);
  // The mode is static and would leak into later tests.
  ModeHandler::mode = Mode::Free;
}

// Nothing stored gives Free even though Traffic was left over. In the third row testMode is
// Parking but testing is off, so the stored 1 wins; in the last the stored 2 loses to testMode.
INSTANTIATE_TEST_SUITE_P(Modes, ModeHandlerHandOver,
                         ::testing::Values(ModeCase{-1, false, Mode::Free, Mode::Free}, ModeCase{2, false, Mode::Free, Mode::Parking},
                                           ModeCase{1, false, Mode::Parking, Mode::Traffic},
                                           ModeCase{2, true, Mode::Traffic, Mode::Traffic}));

// No step is run: adding the component must be enough to change the input type.
TEST(TestingValues, SwitchesToMobileInputWhenCreated) {
  testsupport::HeadlessEngine run;
  vehicle::VehicleSettings::Reset();
  // Without this starting point, the Mobile check below could pass with nothing having changed.
  ASSERT_EQ(vehicle::VehicleSettings::GetInputType(), vehicle::InputType::Desktop);
  run->CreateObject("Testing")->AddComponent<TestingValues>();
  EXPECT_EQ(vehicle::VehicleSettings::GetInputType(), vehicle::InputType::Mobile);
  // Pins the integer values of the enumerators, so reordering the enum fails here.
  EXPECT_EQ(static_cast<int>(TestingValues::Behavior::Fun), 4);
  EXPECT_EQ(static_cast<int>(TestingValues::Behavior::Drift), 2);
  vehicle::VehicleSettings::Reset();
}

} // namespace
