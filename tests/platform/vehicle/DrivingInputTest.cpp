// The driving-input model: one DriveInput from keyboard, gamepad and the three on-screen styles,
// chosen by the input type and mobile style; scripts; the package-wide settings and the
// handling files (read with defaults, bad values logged); the chase camera.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/input/Keyboard.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleTuning.h"
#include "support/PlatformEngine.h"
#include "support/TempAssets.h"
#include "VehicleTestScene.h"

namespace {

using namespace vehicle_test;
using vehicle::InputType;
using vehicle::MobileInputStyle;
using vehicle::PlayerInput;
using vehicle::VehicleSettings;

struct InputCase {
  const char* what;
  InputType type;
  MobileInputStyle style;
  // A plain function pointer, so the lambdas in the table can't capture anything; each one feeds
  // its devices through the argument alone.
  void (*feed)(PlayerInput&);
  float steer, throttle, brake, handbrake; // after one second
};

// The settings are static and outlive a test, so they are reset on both sides: no case inherits an
// input type or style, and none leaves its own behind.
class PlayerInputTest : public ::testing::TestWithParam<InputCase> {
protected:
  void SetUp() override { VehicleSettings::Reset(); }
  void TearDown() override { VehicleSettings::Reset(); }
};

TEST_P(PlayerInputTest, GivesOneDriveInput) {
  const InputCase c = GetParam();
  VehicleSettings::SetInputType(c.type);
  VehicleSettings::SetMobileInputStyle(c.style);
  PlayerInput input;
  c.feed(input);
  vehicle::DriveInput in;
  // Digital steering ramps over several polls, so only the last of the 50 results is compared,
  // once the ramp has run out.
  for (int i = 0; i < 50; ++i) in = input.Poll(kStep);
  EXPECT_NEAR(in.steer, c.steer, 0.02f) << c.what;
  EXPECT_FLOAT_EQ(in.throttle, c.throttle) << c.what;
  EXPECT_FLOAT_EQ(in.brake, c.brake) << c.what;
  EXPECT_FLOAT_EQ(in.handbrake, c.handbrake) << c.what;
}

// Tilt steers from 3 degrees, the edge of the dead zone, up to full lock at 30. At 15 degrees that
// gives 12 / 27, about 0.44.
const float kTilt15 = (15.0f - 3.0f) / (30.0f - 3.0f);

// Each case pairs a device with an input type and style, including devices that the chosen style
// must ignore. The gamepad's expected -0.5 fits a dead zone of 0.12 with the remaining travel
// rescaled: (0.56 - 0.12) / (1 - 0.12) = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Devices, PlayerInputTest,
    ::testing::Values(
        InputCase{"keys", InputType::Desktop, MobileInputStyle::Buttons,
                  [](PlayerInput& i) { i.SetKeys({.accelerate = true, .right = true}); }, 1, 1, 0, 0},
        InputCase{"gamepad with dead zone", InputType::Desktop, MobileInputStyle::Buttons,
                  [](PlayerInput& i) { i.SetGamepad({true, -0.56f, 0.5f, 0.25f, true}); }, -0.5f, 0.5f, 0.25f, 1},
        InputCase{"on-screen buttons ignored on a desktop", InputType::Desktop, MobileInputStyle::Buttons,
                  [](PlayerInput& i) { i.SetButtons({.gas = true, .left = true}); }, 0, 0, 0, 0},
        InputCase{"buttons", InputType::Mobile, MobileInputStyle::Buttons,
                  [](PlayerInput& i) { i.SetButtons({.brake = true, .left = true, .handbrake = true}); }, -1, 0, 1, 1},
        InputCase{"wheel style ignores the arrow buttons", InputType::Mobile, MobileInputStyle::SteeringWheel,
                  [](PlayerInput& i) {
                    // Gas and left are held together to show that this style still takes the
                    // pedals from the buttons but steers by the wheel alone. A wheel angle of 90
                    // giving 0.5 puts full lock at 180, so the -400 of the next case is held at
                    // -1.
                    i.SetButtons({.gas = true, .left = true});
                    i.SetWheelAngle(90);
                  },
                  0.5f, 1, 0, 0},
        InputCase{"wheel past full turn", InputType::Mobile, MobileInputStyle::SteeringWheel,
                  [](PlayerInput& i) { i.SetWheelAngle(-400); }, -1, 0, 0, 0},
        InputCase{"tilt right 15 degrees", InputType::Mobile, MobileInputStyle::Tilt,
                  [](PlayerInput& i) {
                    // A unit vector pointing down, as seen from a device rolled by 15 degrees:
                    // about (0.26, -0.97, 0). The dead-zone case puts the larger part on z
                    // instead, as for a device lying flat.
                    i.SetTilt({std::sin(glm::radians(15.0f)), -std::cos(glm::radians(15.0f)), 0});
                    i.SetButtons({.gas = true});
                  },
                  kTilt15, 1, 0, 0},
        InputCase{"tilt inside the dead zone", InputType::Mobile, MobileInputStyle::Tilt,
                  [](PlayerInput& i) { i.SetTilt({std::sin(glm::radians(2.0f)), 0, -std::cos(glm::radians(2.0f))}); }, 0, 0, 0, 0},
        InputCase{"tilt ignored in the buttons style", InputType::Mobile, MobileInputStyle::Buttons,
                  [](PlayerInput& i) { i.SetTilt({0.5f, -0.8f, 0}); }, 0, 0, 0, 0}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "tilt right 15 degrees"
      // becomes "tilt_right_15_degrees". Names must also stay distinct after this replacement. The
      // cast matters because isalnum is undefined for negative char values.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(PlayerInput, DigitalSteeringRampsInAndBack) {
  VehicleSettings::Reset();
  PlayerInput input;
  input.SetKeys({.left = true});
  // Each Poll advances the ramp, including those made inside the expectations. Full lock is
  // therefore demanded on the 27th poll (1 + 25 + 1), and the centre on the 11th after the key is
  // let go.
  const float first = input.Poll(kStep).steer;
  EXPECT_LT(first, 0);
  EXPECT_GT(first, -0.2f); // no jump to full lock
  for (int i = 0; i < 25; ++i) input.Poll(kStep);
  EXPECT_FLOAT_EQ(input.Poll(kStep).steer, -1);
  input.SetKeys({});
  for (int i = 0; i < 10; ++i) input.Poll(kStep);
  EXPECT_FLOAT_EQ(input.Poll(kStep).steer, 0); // back to centre within a fifth of a second
}

TEST(PlayerInput, ThePlayersCarReadsTheKeyboard) {
  Proving p;
  p.Ground(1000);
  p.Car();
  p.car->SetUsePlayerInput(true);
  auto& keys = input::Keyboard::Of(p.run.engine());
  // One key event is enough: the key counts as held through all the frames that follow, until
  // KeyUp.
  keys.KeyDown(input::Key::W);
  p.Seconds(2);
  EXPECT_GT(p.car->ForwardSpeed(), 20);
  EXPECT_FLOAT_EQ(p.car->LastInput().throttle, 1);
  keys.KeyUp(input::Key::W);
  keys.KeyDown(input::Key::Space);
  p.Seconds(0.2);
  EXPECT_FLOAT_EQ(p.car->LastInput().handbrake, 1);
}

TEST(ScriptedInput, PlaysItsStepsThenHoldsTheLast) {
  vehicle::ScriptedInput script;
  // The steps run one after the other, the first until 0.5 s and the second until 0.75 s, so 0.6
  // falls in the second and 5 lies past the end. Steering is the third number, and its -2 comes
  // back as -1.
  script.Then(0.5, {1, 0, 0, 0}).Then(0.25, {0, 1, -2, 0});
  EXPECT_EQ(script.At(0.2), (vehicle::DriveInput{1, 0, 0, 0}));
  EXPECT_EQ(script.At(0.6), (vehicle::DriveInput{0, 1, -1, 0})); // clamped
  EXPECT_EQ(script.At(5), (vehicle::DriveInput{0, 1, -1, 0}));
  // With false as the second argument the last step isn't held: once its 0.5 s are over, the
  // script gives a neutral input.
  vehicle::ScriptedInput once({{0.5, {1, 0, 0, 0}}}, false);
  EXPECT_EQ(once.At(1), vehicle::DriveInput{});
  vehicle::ScriptedInput wave([](double t) { return vehicle::DriveInput{0, 0, static_cast<float>(std::sin(t)), 0}; });
  EXPECT_NEAR(wave.At(1.0).steer, std::sin(1.0), 1e-6);
}

TEST(VehicleSettings, BehaviourByIndexAndFlags) {
  VehicleSettings::Reset();
  EXPECT_EQ(VehicleSettings::Behavior(), vehicle::DriveBehavior::Fun);
  VehicleSettings::SetBehaviorIndex(2);
  EXPECT_EQ(VehicleSettings::Behavior(), vehicle::DriveBehavior::Drift);
  // Cleared first, so that a warning found below can only come from the call with index 7.
  engine::Log::Clear();
  // An index outside the presets is refused with a warning, and the behaviour chosen before stays
  // in force.
  VehicleSettings::SetBehaviorIndex(7);
  EXPECT_EQ(VehicleSettings::Behavior(), vehicle::DriveBehavior::Drift);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "drive behaviour 7"));
  // Five presets that differ where it matters.
  const auto& drift = VehicleSettings::Preset(vehicle::DriveBehavior::Drift);
  const auto& fun = VehicleSettings::Preset(vehicle::DriveBehavior::Fun);
  const auto& racing = VehicleSettings::Preset(vehicle::DriveBehavior::Racing);
  EXPECT_GT(fun.grip, drift.grip);
  EXPECT_GT(drift.powerOversteer, 0.3f);
  EXPECT_GT(racing.topSpeed, fun.topSpeed);
  VehicleSettings::SetSkidMarksSuppressed(true);
  VehicleSettings::SetParticlesSuppressed(true);
  VehicleSettings::SetInputType(InputType::Mobile);
  VehicleSettings::SetMobileInputStyle(MobileInputStyle::Tilt);
  EXPECT_TRUE(VehicleSettings::SkidMarksSuppressed());
  EXPECT_TRUE(VehicleSettings::ParticlesSuppressed());
  EXPECT_EQ(VehicleSettings::GetMobileInputStyle(), MobileInputStyle::Tilt);
  VehicleSettings::Reset();
  EXPECT_FALSE(VehicleSettings::SkidMarksSuppressed());
}

TEST(VehicleSettings, TheMobileInputStyleOutlivesTheRun) {
  testsupport::PlatformEngine h;
  VehicleSettings::Reset();
  VehicleSettings::SetMobileInputStyle(MobileInputStyle::SteeringWheel);
  // The setter writes the preference at once, storing the wheel style as 1. The fallback of -1
  // would show that nothing had been stored.
  EXPECT_EQ(engine::Prefs::GetInt(VehicleSettings::kInputStyleKey, -1), 1);
  VehicleSettings::Reset(); // the next run starts with the buttons...
  VehicleSettings::RestoreMobileInputStyle();
  EXPECT_EQ(VehicleSettings::GetMobileInputStyle(), MobileInputStyle::SteeringWheel); // ...and restores the wheel
  // No style has the number 9. Restoring it must keep the style in use, here the wheel, and not
  // fall back to the buttons.
  engine::Prefs::SetInt(VehicleSettings::kInputStyleKey, 9); // a value from elsewhere
  engine::Log::Clear();
  VehicleSettings::RestoreMobileInputStyle();
  EXPECT_EQ(VehicleSettings::GetMobileInputStyle(), MobileInputStyle::SteeringWheel);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "mobile input style 9"));
  VehicleSettings::Reset();
}

TEST(VehicleSettings, ShippedHandlingFileHoldsEveryPresetComplete) {
  // The log is cleared before the reset, so that complaints about the handling file made from here
  // on are still there for the checks at the end.
  engine::Log::Clear();
  VehicleSettings::Reset();
  for (int i = 0; i < vehicle::kDriveBehaviorCount; ++i) {
    const auto b = static_cast<vehicle::DriveBehavior>(i);
    EXPECT_EQ(VehicleSettings::Preset(b).behavior, b);
  }
  using vehicle::DriveBehavior;
  // The presets differ where they should: the drift preset is rear-driven and holds slides,
  // racing is the fastest, the simulator gives no help.
  EXPECT_FLOAT_EQ(VehicleSettings::Preset(DriveBehavior::Drift).rearDriveShare, 1.0f);
  EXPECT_GT(VehicleSettings::Preset(DriveBehavior::Drift).driftAssist, 0.0f);
  // Racing is compared with itself too, hence "at most" and not "less than".
  for (int i = 0; i < vehicle::kDriveBehaviorCount; ++i)
    EXPECT_LE(VehicleSettings::Preset(static_cast<DriveBehavior>(i)).topSpeed, VehicleSettings::Preset(DriveBehavior::Racing).topSpeed);
  EXPECT_FLOAT_EQ(VehicleSettings::Preset(DriveBehavior::Simulator).stability, 0.0f);
  // The saloon's file has to match the defaults built into VehicleTuning, so a change to a number
  // in one must be made in the other as well.
  EXPECT_EQ(vehicle::VehicleTuning::Load("vehicles/Saloon").ToJson(), vehicle::VehicleTuning{}.ToJson());
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "vehicles/"));
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "vehicles/"));
}

TEST(VehicleSettings, BadHandlingValuesAreLoggedAndKeepTheirDefaults) {
  testsupport::PlatformEngine run;
  testsupport::TempAssets assets(run.data().path());
  assets.Write("vehicles/Handling.json",
               R"({"presets": {"Drift": {"grip": "lots", "topSpeed": 9999, "steerRate": 6}, "Fun": []}})");
  assets.Write("vehicles/Odd.json", R"({"mass": -5, "drive": "sideways", "tankCapacity": 55, "centerOfMass": [0, 1]})");
  engine::Log::Clear();
  // The reset comes after the files are written, so that the presets are read from the temporary
  // folder and not kept from an earlier load.
  VehicleSettings::Reset();
  const auto& drift = VehicleSettings::Preset(vehicle::DriveBehavior::Drift);
  // A default-built preset is the yardstick: the text for grip and the out-of-range top speed fall
  // back to its values one by one, while the valid steerRate of 6 in the same record is kept.
  const vehicle::HandlingPreset neutral;
  EXPECT_FLOAT_EQ(drift.grip, neutral.grip);
  EXPECT_FLOAT_EQ(drift.topSpeed, neutral.topSpeed);
  EXPECT_FLOAT_EQ(drift.steerRate, 6);
  // Handling presets exist only as data: every gap in them is an error.
  for (const char* line : {"vehicles/Handling: Drift.grip is not a number", "vehicles/Handling: Drift.topSpeed = 9999 is outside",
                           "vehicles/Handling: Drift.maxSteer is missing", "vehicles/Handling: Fun is not a record",
                           "vehicles/Handling has no preset Racing"})
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, line)) << line;
  // A preset absent from the file can still be asked for, and it carries the behaviour it was
  // asked for.
  EXPECT_EQ(VehicleSettings::Preset(vehicle::DriveBehavior::Racing).behavior, vehicle::DriveBehavior::Racing);
  // Vehicle tuning has built-in defaults, so its bad values are logged as warnings, not errors.
  // The valid tank capacity survives beside them, and a centre of mass with two numbers is dropped
  // whole, not filled up.
  const auto odd = vehicle::VehicleTuning::Load("vehicles/Odd");
  EXPECT_FLOAT_EQ(odd.mass, vehicle::VehicleTuning{}.mass);
  EXPECT_EQ(odd.drive, vehicle::DriveLayout::Rear);
  EXPECT_FLOAT_EQ(odd.tankCapacity, 55);
  EXPECT_EQ(odd.centerOfMass, vehicle::VehicleTuning{}.centerOfMass);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "vehicles/Odd.drive"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "vehicles/Odd.centerOfMass is not three numbers"));
  const auto missing = vehicle::VehicleTuning::Load("vehicles/Nowhere");
  EXPECT_EQ(missing.ToJson(), vehicle::VehicleTuning{}.ToJson());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "vehicles/Nowhere not found"));
  // A file that holds something other than a record says so, rather than passing silently.
  for (const char* text : {"[]", "7", "\"Saloon\""}) {
    assets.Write("vehicles/Empty.json", text);
    // Cleared for each text, so every load has to give a warning of its own.
    engine::Log::Clear();
    EXPECT_EQ(vehicle::VehicleTuning::Load("vehicles/Empty").ToJson(), vehicle::VehicleTuning{}.ToJson()) << text;
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "vehicles/Empty is not a record of vehicle numbers")) << text;
  }
  // The settings are shared by the whole process, so the presets loaded from the temporary files
  // must not reach later tests.
  VehicleSettings::Reset();
}

TEST(VehicleSettings, MissingHandlingFileIsAnError) {
  testsupport::PlatformEngine run;
  testsupport::TempAssets assets(run.data().path()); // an assets folder without the presets
  engine::Log::Clear();
  VehicleSettings::Reset();
  // Without an argument this gives the preset of the current behaviour, which is Fun after a reset
  // even when there is no file to read.
  EXPECT_EQ(VehicleSettings::Preset().behavior, vehicle::DriveBehavior::Fun);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "vehicles/Handling not found"));
  VehicleSettings::Reset();
}

TEST(ChaseCamera, SitsBehindAndAboveTheCarAndFollowsIt) {
  Proving p;
  p.Ground(2000);
  p.Car({0, 0.1f, 0}, 90); // facing +x
  engine::Object* cam = p.run->CreateObject("MainCamera");
  auto* chase = cam->AddComponent<vehicle::ChaseCamera>();
  chase->SetTarget(&p.car->GetObject());
  chase->SetDistance(7);
  chase->SetHeight(3);
  p.Steps(2);
  const glm::vec3 car = p.Position();
  // The car faces +x, so behind it means a smaller x: 7 less than the car's, and 3 higher.
  EXPECT_NEAR(cam->GetTransform().Position().x, car.x - 7, 0.05f);
  EXPECT_NEAR(cam->GetTransform().Position().y, car.y + 3, 0.05f);
  // A camera 7 behind and 3 above that aims at the car's position gives 7 / sqrt(58), about 0.92,
  // so the 0.9 limit leaves little room for aiming elsewhere.
  EXPECT_GT(glm::dot(cam->GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.9f); // looking at the car
  p.Drive()->Hold(Throttle());
  p.Seconds(5);
  // The gap is measured along x only, the direction of travel. The limits of 5 and 12 around the
  // set distance of 7 let the camera lag while the car accelerates.
  const float behind = glm::dot(p.Position() - cam->GetTransform().Position(), glm::vec3(1, 0, 0));
  EXPECT_GT(behind, 5);
  EXPECT_LT(behind, 12);
}

} // namespace
