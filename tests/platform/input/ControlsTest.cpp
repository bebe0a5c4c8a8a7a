// The key and button bindings: the built-in defaults match the shipped Controls.json, a file in
// the data folder overrides only the actions it names, and bad entries log a warning and keep
// the default; the bridge's pad buttons follow the bindings.

#include <gtest/gtest.h>

#include <fstream>

#include <SDL2/SDL.h>

#include "platform/device/LocalConfig.h"
#include "platform/engine/Log.h"
#include "platform/input/Controls.h"
#include "platform/input/Keyboard.h"
#include "platform/input/SdlInputBridge.h"
#include "support/PlatformEngine.h"

namespace {

using input::Action;
using input::Controls;
using input::Key;

// Loads key and pad-button bindings, compares them with the built-in defaults, and feeds key and
// controller events through them. A test that needs an override writes Controls.json into the
// engine fixture's data folder before calling Load, or changes a Controls object directly.
// Warnings go to a shared log, which is cleared first so that their absence can be checked as well
// as their presence. The comparisons walk this list, so an action left out of it would go
// unchecked.
constexpr Action kAll[] = {Action::Throttle, Action::Brake, Action::SteerLeft, Action::SteerRight,
                           Action::Handbrake, Action::Pause, Action::ResetCar};

class ControlsTest : public ::testing::Test {
protected:
  testsupport::PlatformEngine h;

  void SetUp() override {
    device::LocalConfig::SetDataFolder(h.data().path());
    engine::Log::Clear();
  }
  // The data folder is set through a static call, so it is reset here to keep one test's folder
  // from carrying over into the next.
  void TearDown() override { device::LocalConfig::Reset(); }

  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a test calls Load.
  void Write(const std::string& text) { std::ofstream(h.data().path() / "Controls.json") << text; }

  // Every action other than `except` bound as by default.
  static void ExpectDefaultsBut(const Controls& c, std::optional<Action> except) {
    const Controls d = Controls::Defaults();
    for (const Action a : kAll) {
      // An empty optional equals no action, so passing nullopt compares the whole list.
      if (a == except) continue;
      EXPECT_EQ(c.KeysFor(a), d.KeysFor(a)) << Controls::NameOf(a);
      EXPECT_EQ(c.ButtonsFor(a), d.ButtonsFor(a)) << Controls::NameOf(a);
    }
  }
};

// Builds the event by hand, so no controller is needed. Type and state are set together to agree,
// and the other fields stay zero.
SDL_Event PadButton(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

TEST_F(ControlsTest, TheShippedFileHoldsTheDefaults) {
  const Controls c = Controls::Load(); // the data folder has none: assets/Controls.json
  ExpectDefaultsBut(c, std::nullopt);
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "controls"));
  EXPECT_EQ(c.KeysFor(Action::Throttle), (std::vector<Key>{Key::Up, Key::W}));
  EXPECT_EQ(c.KeysFor(Action::Pause), std::vector<Key>{Key::Escape});
  EXPECT_EQ(c.ButtonsFor(Action::Handbrake),
            (std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}));
  for (const Action a : kAll) EXPECT_EQ(Controls::ActionFromName(Controls::NameOf(a)), a);
}

TEST_F(ControlsTest, AFileOverridingOneKeyChangesOnlyThatAction) {
  // A single name is given as a plain string here, where several would be an array.
  Write(R"({ "throttle": { "keys": "I" } })");
  const Controls c = Controls::Load();
  // The override replaces the whole key list instead of adding to it: Up and W are gone. The entry
  // has no buttons, so those stay as by default.
  EXPECT_EQ(c.KeysFor(Action::Throttle), std::vector<Key>{Key::I});
  EXPECT_EQ(c.ButtonsFor(Action::Throttle), Controls::Defaults().ButtonsFor(Action::Throttle));
  ExpectDefaultsBut(c, Action::Throttle);
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "controls"));

  input::Keyboard& keys = input::Keyboard::Of(h.engine());
  keys.KeyDown(Key::W);
  h.Step();
  EXPECT_FALSE(c.IsDown(keys, Action::Throttle));
  keys.KeyDown(Key::I);
  h.Step();
  EXPECT_TRUE(c.IsDown(keys, Action::Throttle));
}

TEST_F(ControlsTest, BadEntriesWarnAndKeepTheDefaults) {
  // Each entry is wrong in its own way. In throttle, W is valid but its neighbour is not, and the
  // whole list is refused: keeping just W would differ from the default of Up and W.
  Write(R"({
    "throttle": { "keys": ["W", "NoSuchKey"] },
    "brake": { "keys": 5 },
    "pause": "Escape",
    "handbrake": { "buttons": ["triangle"] },
    "resetCar": { "buttons": [3] },
    "fly": { "keys": "F" }
  })");
  const Controls c = Controls::Load();
  ExpectDefaultsBut(c, std::nullopt);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unknown key \"NoSuchKey\""));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "brake: keys should be"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "pause should be an object"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unknown button \"triangle\""));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "resetCar: buttons should be"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unknown action \"fly\""));

  // Cleared so that the check below cannot be met by a warning from the file above.
  engine::Log::Clear();
  ExpectDefaultsBut(Controls::FromJson(nlohmann::json::array()), std::nullopt);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "controls"));
}

TEST_F(ControlsTest, TheBridgesPadButtonsFollowTheBindings) {
  Controls c = Controls::Defaults();
  c.SetButtons(Action::Handbrake, {SDL_CONTROLLER_BUTTON_X});
  c.SetButtons(Action::ResetCar, {SDL_CONTROLLER_BUTTON_B});
  input::SdlInputBridge bridge(h.engine());
  bridge.SetControls(c);
  input::Keyboard& keys = input::Keyboard::Of(h.engine());

  // A is a default handbrake button, so no reaction here shows that SetButtons replaced the old
  // buttons.
  bridge.Handle(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  EXPECT_FALSE(bridge.GamepadState().handbrake);
  bridge.Handle(PadButton(SDL_CONTROLLER_BUTTON_X, true));
  EXPECT_TRUE(bridge.GamepadState().handbrake);
  bridge.Handle(PadButton(SDL_CONTROLLER_BUTTON_X, false));
  EXPECT_FALSE(bridge.GamepadState().handbrake);

  bridge.Handle(PadButton(SDL_CONTROLLER_BUTTON_B, true));
  // The handbrake shows in the pad state at once, but reset arrives as a press of R on the
  // keyboard, which has to be applied before it can be read.
  keys.Apply(); // as the next frame begins
  EXPECT_TRUE(keys.IsDown(Key::R));
  EXPECT_TRUE(c.WasPressed(keys, Action::ResetCar));
  h.Step();
  bridge.Handle(PadButton(SDL_CONTROLLER_BUTTON_B, false));
  // The release likewise needs a frame before R reads as up.
  h.Step();
  EXPECT_FALSE(keys.IsDown(Key::R));
}

} // namespace
