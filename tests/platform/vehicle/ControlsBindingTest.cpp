// The player's driving input reads the keyboard through the key bindings.

#include <gtest/gtest.h>

#include "platform/input/Controls.h"
#include "platform/input/Keyboard.h"
#include "platform/vehicle/PlayerInput.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/PlatformEngine.h"

namespace {

using input::Action;
using input::Key;

TEST(PlayerInputControls, AReboundKeyDrivesAndTheOldOneNoLonger) {
  vehicle::VehicleSettings::Reset();
  testsupport::PlatformEngine h;
  input::Keyboard& keys = input::Keyboard::Of(h.engine());
  input::Controls controls = input::Controls::Defaults();
  // Replaces the handbrake's keys rather than adding one, which is why Space is expected to do
  // nothing below.
  controls.SetKeys(Action::Handbrake, {Key::LeftShift});
  input::Controls::SetCurrent(controls);
  vehicle::PlayerInput in;

  keys.KeyDown(Key::Space);
  keys.KeyDown(Key::W);
  // The key presses go through a frame before the player input reads the keyboard.
  h.Step();
  in.ReadKeyboard(keys);
  vehicle::DriveInput d = in.Poll(1.0 / 60);
  EXPECT_FLOAT_EQ(d.handbrake, 0);
  EXPECT_FLOAT_EQ(d.throttle, 1); // the others as by default
  keys.KeyDown(Key::LeftShift);
  h.Step();
  in.ReadKeyboard(keys);
  d = in.Poll(1.0 / 60);
  EXPECT_FLOAT_EQ(d.handbrake, 1);
  // The current controls are shared by the whole process, so the defaults go back for later tests.
  // The checks above are EXPECTs, which don't return early, so a failed one still gets here.
  input::Controls::SetCurrent(input::Controls::Defaults());
}

} // namespace
