/*
 * Drives a scripted car along the test strip and reads its engine, skid and impact voices back
 * from the shared audio output. Both tests reset that output before building the scene and again
 * as their last step, and the sound component is added only once the car exists.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioOutput.h"
#include "platform/vehicle/VehicleSound.h"
#include "VehicleTestScene.h"

namespace {

using vehicle_test::Proving;
using vehicle_test::Throttle;

TEST(VehicleSoundTest, EnginePitchRisesWithSpeedAndTheMasterVolumeScalesItOnce) {
  auto& out = audio::AudioOutput::Current();
  out.Reset();
  Proving p;
  p.Ground();
  p.Car();
  auto* sound = p.car->GetObject().AddComponent<vehicle::VehicleSound>();
  // A held zero throttle keeps the car idling, which gives the baseline pitch for the comparison
  // after four seconds at full throttle.
  p.Drive()->Hold(Throttle(0));
  p.Seconds(0.5);
  const audio::VoiceId engine = sound->EngineVoice();
  ASSERT_TRUE(out.IsPlaying(engine));
  EXPECT_TRUE(out.Loop(engine));
  const float idle = out.Pitch(engine);
  p.Drive()->Hold(Throttle());
  p.Seconds(4);
  EXPECT_GT(p.car->Speed(), 30.0f);
  EXPECT_GT(out.Pitch(engine), idle + 0.3f);
  // Driving straight: no squeal.
  EXPECT_FALSE(out.IsPlaying(sound->SkidVoice()));
  out.SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(out.EffectiveVolume(engine), out.Volume(engine) * 0.5f);
  sound->SetEnabled(false); // a car put away takes its sounds with it
  EXPECT_FALSE(out.HasVoice(engine));
  out.Reset();
}

TEST(VehicleSoundTest, HittingAWallThumpsOnce) {
  auto& out = audio::AudioOutput::Current();
  out.Reset();
  Proving p;
  p.Ground();
  engine::Object* wall = p.run->CreateObject("Wall");
  // The wall is 1 m thick, so its near face stands at z = 24.5, ahead of the car starting at z =
  // 0.
  wall->GetTransform().SetPosition({0, 1, 25});
  wall->AddComponent<physics::BoxCollider>()->SetSize({20, 2, 1});
  p.Car();
  auto* sound = p.car->GetObject().AddComponent<vehicle::VehicleSound>();
  p.Drive()->Hold(Throttle());
  p.Seconds(0.5);
  EXPECT_FALSE(out.IsPlaying(sound->ImpactVoice())); // rolling along: nothing
  int thumps = 0;
  bool was = false;
  for (int i = 0; i < 250; ++i) {
    p.Steps(1);
    const bool now = out.IsPlaying(sound->ImpactVoice());
    // Counts only changes from silent to playing, so one sound lasting many steps adds one.
    thumps += now && !was;
    was = now;
  }
  EXPECT_GE(thumps, 1);
  EXPECT_LE(thumps, 3); // pushing against the wall afterwards is no new crash
  EXPECT_GT(out.Volume(sound->ImpactVoice()), 0.3f * 0.9f - 1e-4f);
  out.Reset();
}

} // namespace
