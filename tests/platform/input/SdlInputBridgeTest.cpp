// The window's SDL events as the game's keyboard, pointers, text entry and gamepad. The events
// are made by hand: no window, no devices.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/input/Keyboard.h"
#include "platform/input/MouseAxes.h"
#include "platform/input/Touches.h"
#include "platform/input/SdlInputBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/InputStyle.h"
#include "platform/vehicle/OnScreenPedal.h"
#include "platform/vehicle/OnScreenWheel.h"
#include "platform/vehicle/PlayerInput.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/PlatformEngine.h"

namespace {

using input::Key;
using input::SdlInputBridge;

// Only the scancode is filled in, never the key symbol, because the bridge maps physical positions
// through KeyFor. A repeat is a key-down event with the repeat flag set, the form SDL gives to a
// held key.
SDL_Event KeyEvent(bool down, SDL_Scancode sc, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = sc;
  return e;
}

// Motion and button data are different members of the SDL_Event union, so the coordinates must go
// into the member that matches the type. They are window pixels with y growing downwards. The
// default `which` of 0 stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID makes the event one
// that SDL derives from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Finger coordinates are fractions of the window from 0 to 1, with y growing downwards, not
// pixels. The event's own dx and dy stay zero, so any movement a test expects has to come from the
// difference between successive positions.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A finger at a point of the 1280 x 720 screen (origin bottom-left).
SDL_Event FingerAt(Uint32 type, SDL_FingerID id, glm::vec2 screen) {
  // Screen y points up and finger y points down, hence the 1 minus. The point (1150, 50) becomes
  // about (0.898, 0.931), close to the bottom edge of the window.
  return Finger(type, id, screen.x / 1280.0f, 1.0f - screen.y / 720.0f);
}

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// The value is SDL's raw signed 16-bit reading: sticks run from -32768 to 32767, triggers from 0
// to 32767.
SDL_Event PadAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

SDL_Event PadButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// The device number stays 0 for both types. SDL reads it as a device index when a controller is
// added and as an instance id when it is removed.
SDL_Event PadDevice(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class SdlInputBridgeTest : public ::testing::Test {
protected:
  testsupport::PlatformEngine h;
  // Must stay declared after `h`: members are built in order of declaration and this one needs the
  // engine, and on destruction the bridge goes first, while its engine still exists. The keyboard
  // reference below depends on the same order.
  SdlInputBridge bridge{h.engine()};
  input::Keyboard& keys = input::Keyboard::Of(h.engine());
  int clicks = 0;

  // A 100 x 100 button in the bottom-left corner of the 1280 x 720 screen.
  ui::Button* MakeButton() {
    engine::Object* o = h->CreateObject("btn");
    auto* image = o->AddComponent<ui::Image>();
    image->anchorMin = image->anchorMax = {0.0f, 0.0f};
    image->offsetMax = {100.0f, 100.0f};
    auto* button = o->AddComponent<ui::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    return button;
  }
  void Send(const SDL_Event& e) { bridge.Handle(e); }
};

TEST_F(SdlInputBridgeTest, EveryGameKeyHasItsPhysicalKey) {
  // A set, so that a key reached from two scancodes counts once. Its size then equals the key
  // count only if no game key is left without a physical one.
  std::set<int> reached;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
    if (auto k = SdlInputBridge::KeyFor(static_cast<SDL_Scancode>(sc))) reached.insert(static_cast<int>(*k));
  EXPECT_EQ(reached.size(), input::Keyboard::kKeyCount);
  EXPECT_EQ(SdlInputBridge::KeyFor(SDL_SCANCODE_W), Key::W);
  // SDL numbers the digit row 1 to 9 and puts 0 last, so a mapping that simply counts up from 0
  // would be off by one. Checking both ends of the row catches that.
  EXPECT_EQ(SdlInputBridge::KeyFor(SDL_SCANCODE_1), Key::Num1);
  EXPECT_EQ(SdlInputBridge::KeyFor(SDL_SCANCODE_0), Key::Num0);
  EXPECT_EQ(SdlInputBridge::KeyFor(SDL_SCANCODE_F12), Key::F12);
  EXPECT_EQ(SdlInputBridge::KeyFor(SDL_SCANCODE_KP_ENTER), Key::Enter);
  // A scancode the game has no key for gives an empty optional rather than some default key.
  EXPECT_EQ(SdlInputBridge::KeyFor(SDL_SCANCODE_CAPSLOCK), std::nullopt);
}

TEST_F(SdlInputBridgeTest, KeysDriveTheKeyboardStateAndFocusLossLetsGo) {
  Send(KeyEvent(true, SDL_SCANCODE_W));
  Send(KeyEvent(true, SDL_SCANCODE_LEFT));
  h.Step();
  EXPECT_TRUE(keys.IsDown(Key::W));
  EXPECT_TRUE(keys.IsDown(Key::Left));
  Send(KeyEvent(false, SDL_SCANCODE_W));
  // W was released just before in the same frame, so taking the repeat for a press would leave it
  // stuck down with no key-up to follow.
  Send(KeyEvent(true, SDL_SCANCODE_W, true)); // a late auto-repeat does not press it again
  Send(KeyEvent(false, SDL_SCANCODE_LEFT));
  h.Step();
  EXPECT_FALSE(keys.IsDown(Key::W));
  EXPECT_FALSE(keys.IsDown(Key::Left));
  // The key-up for W never arrives, as happens when the window loses focus while a key is held.
  // The focus event alone has to release it, even though the press belongs to the same frame.
  Send(KeyEvent(true, SDL_SCANCODE_W));
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  h.Step();
  EXPECT_FALSE(keys.AnyDown());
}

TEST_F(SdlInputBridgeTest, AMouseClickHitsTheButtonUnderIt) {
  MakeButton();
  // Window y grows downwards: y 670 of 720 is 50 pixels above the bottom edge.
  Send(Mouse(SDL_MOUSEMOTION, 50, 670));
  // Press and release are both sent before the one Step, so a click shorter than a frame must
  // still be counted, and counted once.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 670));
  Send(Mouse(SDL_MOUSEBUTTONUP, 50, 670));
  h.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui::UiInput::Of(h.engine()).Position(), glm::vec2(50, 50));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50)); // the top-left corner: nothing there
  Send(Mouse(SDL_MOUSEBUTTONUP, 50, 50));
  // This time the pointer is on the button itself, so only the choice of mouse button can keep the
  // count at 1.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 670, 0, SDL_BUTTON_RIGHT));
  Send(Mouse(SDL_MOUSEBUTTONUP, 50, 670, 0, SDL_BUTTON_RIGHT));
  h.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(SdlInputBridgeTest, ATouchIsThePointerAndIsNotSeenTwice) {
  MakeButton();
  // The same point as in the mouse test, as fractions of the window. The y value is still measured
  // from the top, so 670 / 720 lies 50 pixels above the bottom edge.
  const float x = 50.0f / 1280.0f, y = 670.0f / 720.0f;
  Send(Finger(SDL_FINGERDOWN, 7, x, y));
  // Only SDL_TOUCH_MOUSEID tells this copy from a real mouse press. Handling it as well would feed
  // the same press to the pointer twice.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 670, SDL_TOUCH_MOUSEID)); // SDL's copy of the touch
  // This finger goes down and up while finger 7 still holds the button. It must neither take over
  // the pointer nor end the first finger's press, or the click would be lost.
  Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));                 // a second finger elsewhere
  Send(Finger(SDL_FINGERUP, 8, 0.9f, 0.1f));
  Send(Finger(SDL_FINGERUP, 7, x, y));
  Send(Mouse(SDL_MOUSEBUTTONUP, 50, 670, SDL_TOUCH_MOUSEID));
  h.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ui::UiInput::Of(h.engine()).IsPresent()); // a lifted finger leaves no hover
}

TEST_F(SdlInputBridgeTest, TextBackspaceAndEnterGoToTheFocusedField) {
  engine::Object* o = h->CreateObject("inpName");
  o->AddComponent<ui::Image>();
  auto* field = o->AddComponent<ui::InputField>();
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](std::string s) { ended.push_back(std::move(s)); });
  // Text and editing keys go to whichever field has the focus, so this has to come before the
  // first text event.
  ui::UiInput::Of(h.engine()).Focus(field);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The two escaped bytes are the UTF-8 form of one accented letter, so the text is five
  // characters in six bytes. The first backspace removes the x, the second has to remove both
  // bytes of the letter to leave "Ann"; removing a single byte would leave broken UTF-8 behind.
  std::strcpy(text.text.text, "Ann\xc3\xa9x");
  Send(text);
  Send(KeyEvent(true, SDL_SCANCODE_BACKSPACE));
  // Repeats are ignored for the keyboard state but must work here, so the bridge cannot simply
  // drop every repeated key-down.
  Send(KeyEvent(true, SDL_SCANCODE_BACKSPACE, true)); // held: repeats while editing
  h.Step();
  EXPECT_EQ(field->GetText(), "Ann");
  // Enter ends the edit: the listener gets the final text exactly once and the field gives up the
  // focus.
  Send(KeyEvent(true, SDL_SCANCODE_RETURN));
  h.Step();
  EXPECT_EQ(ended, std::vector<std::string>{"Ann"});
  EXPECT_FALSE(field->IsFocused());
}

TEST_F(SdlInputBridgeTest, AGamepadDrivesAndItsDpadActsAsTheArrowKeys) {
  std::vector<SdlInputBridge::Gamepad> published;
  // Each published state is copied into the vector, so the checks below can compare what the
  // listener was given with what the bridge reports.
  bridge.SetGamepadListener([&](const SdlInputBridge::Gamepad& p) { published.push_back(p); });
  Send(PadDevice(SDL_CONTROLLERDEVICEADDED));
  ASSERT_EQ(published.size(), 1u);
  EXPECT_TRUE(published.back().connected);
  // The negative end of the stick is one unit longer than the positive end, yet full left must be
  // exactly -1 and a full trigger exactly 1. Half a trigger, 16384 of 32767, is about 0.50002,
  // which is why the brake is compared with a tolerance.
  Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
  Send(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  Send(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384));
  Send(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  Send(PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true));
  const SdlInputBridge::Gamepad& pad = bridge.GamepadState();
  EXPECT_FLOAT_EQ(pad.steer, -1.0f);
  EXPECT_FLOAT_EQ(pad.throttle, 1.0f);
  EXPECT_NEAR(pad.brake, 0.5f, 1e-3f);
  EXPECT_TRUE(pad.handbrake);
  EXPECT_EQ(published.back(), pad);
  Send(PadButton(SDL_CONTROLLER_BUTTON_A, false));
  EXPECT_FALSE(bridge.GamepadState().handbrake);
  h.Step();
  EXPECT_TRUE(keys.IsDown(Key::Up));
  // Unplugged: everything it held is let go, but not what the keyboard holds.
  Send(KeyEvent(true, SDL_SCANCODE_D));
  // The stick and both triggers are still deflected and the D-pad is still pressed when the device
  // goes, and no events follow to centre or release them. The removal itself has to reset the
  // state, publish it and lift the Up key.
  Send(PadDevice(SDL_CONTROLLERDEVICEREMOVED));
  h.Step();
  EXPECT_EQ(bridge.GamepadState(), SdlInputBridge::Gamepad{});
  EXPECT_EQ(published.back(), SdlInputBridge::Gamepad{});
  EXPECT_FALSE(keys.IsDown(Key::Up));
  EXPECT_TRUE(keys.IsDown(Key::D));
}

TEST_F(SdlInputBridgeTest, EveryFingerCountsWithItsMovementSinceTheLastFrame) {
  input::Touches& touches = input::Touches::Of(h.engine());
  Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  Send(Finger(SDL_FINGERDOWN, 2, 0.25f, 0.5f));
  h.Step();
  ASSERT_EQ(touches.Count(), 2);
  EXPECT_EQ(touches.Get(0).id, 1);
  // Fractions become screen pixels: 0.5 of 1280 is 640 and 0.5 of 720 is 360.
  EXPECT_EQ(touches.Get(0).position, glm::vec2(640.0f, 360.0f));
  EXPECT_EQ(touches.Get(1).delta, glm::vec2(0.0f));
  // The second finger moves right and up by a tenth of the screen, in two steps.
  Send(Finger(SDL_FINGERMOTION, 2, 0.3f, 0.45f));
  Send(Finger(SDL_FINGERMOTION, 2, 0.35f, 0.4f));
  h.Step();
  EXPECT_EQ(touches.Get(0).delta, glm::vec2(0.0f));
  // Both moves fall into one frame and add up. x goes from 0.25 to 0.35, which is 0.1 * 1280 =
  // 128. y goes from 0.5 to 0.4, which is upwards on screen and so positive: 0.1 * 720 = 72.
  EXPECT_NEAR(touches.Get(1).delta.x, 128.0f, 1e-3f);
  EXPECT_NEAR(touches.Get(1).delta.y, 72.0f, 1e-3f);
  // A step without any event: a finger that rests must have its delta cleared instead of repeating
  // the last one.
  h.Step();
  EXPECT_EQ(touches.Get(1).delta, glm::vec2(0.0f)); // no movement in this frame
  Send(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
  Send(Finger(SDL_FINGERDOWN, 3, 0.9f, 0.9f));
  Send(Finger(SDL_FINGERUP, 3, 0.9f, 0.9f)); // down and up within one frame: never there
  h.Step();
  ASSERT_EQ(touches.Count(), 1);
  // Finger 2 has moved from index 1 to index 0 because finger 1 is gone. An index is good for one
  // frame only; the id is what follows a finger.
  EXPECT_EQ(touches.Get(0).id, 2);
  // Finger 2 gets no lift event, so the focus loss itself must empty the list.
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  h.Step();
  EXPECT_EQ(touches.Count(), 0);
}

// On-screen driving controls held by several fingers at once.
class SdlMultiTouchTest : public SdlInputBridgeTest {
protected:
  // PlayerInput is a singleton and the vehicle settings are static, so both outlive the engine of
  // a single test. Buttons held by an earlier test have to be cleared before this one starts.
  void SetUp() override {
    vehicle::PlayerInput::Instance().Clear();
    vehicle::VehicleSettings::SetInputType(vehicle::InputType::Mobile);
  }
  // Puts the shared settings back to desktop input with button steering, so tests that run later
  // in the same process do not inherit the mobile setup.
  void TearDown() override {
    vehicle::PlayerInput::Instance().Clear();
    vehicle::VehicleSettings::SetInputType(vehicle::InputType::Desktop);
    vehicle::VehicleSettings::SetMobileInputStyle(vehicle::MobileInputStyle::Buttons);
  }

  // A square control with its bottom-left corner at `min`.
  template <class C>
  C* MakeControl(const char* name, glm::vec2 min, float size) {
    engine::Object* o = h->CreateObject(name);
    auto* image = o->AddComponent<ui::Image>();
    image->anchorMin = image->anchorMax = {0.0f, 0.0f};
    // Both anchors sit on the screen's bottom-left corner, so the offsets are plain pixel
    // positions. A min of (150, 0) with size 100 covers x 150 to 250 and y 0 to 100.
    image->offsetMin = min;
    image->offsetMax = min + glm::vec2(size);
    return o->AddComponent<C>();
  }
  vehicle::OnScreenPedal* MakePedal(const char* role, glm::vec2 min) {
    auto* pedal = MakeControl<vehicle::OnScreenPedal>(role, min, 100.0f);
    // The role, not the object's name, decides which button the pedal holds: "gas" shows up as
    // GetButtons().gas and "right" as GetButtons().right.
    pedal->role = role;
    return pedal;
  }
  // The driving input after half a second, long enough for digital steering to ramp up.
  vehicle::DriveInput Drive() {
    // Polls PlayerInput directly without stepping the engine, so the held controls do not change
    // meanwhile. Thirty polls and the final one make 31/60 s, about 0.52 seconds.
    for (int i = 0; i < 30; ++i) vehicle::PlayerInput::Instance().Poll(1.0 / 60.0);
    return vehicle::PlayerInput::Instance().Poll(1.0 / 60.0);
  }
};

TEST_F(SdlMultiTouchTest, TwoFingersHoldTheGasAndASteerButtonTogether) {
  vehicle::VehicleSettings::SetMobileInputStyle(vehicle::MobileInputStyle::Buttons);
  MakePedal("gas", {1100, 0});
  MakePedal("right", {150, 0});
  // The centres of the two 100-pixel controls made above, so a shift of a few pixels stays inside.
  const glm::vec2 gas{1150, 50}, right{200, 50};
  Send(FingerAt(SDL_FINGERDOWN, 11, gas));
  Send(FingerAt(SDL_FINGERDOWN, 12, right));
  h.Step();
  vehicle::DriveInput in = Drive();
  EXPECT_FLOAT_EQ(in.throttle, 1.0f);
  // Only a lower bound, because steering by button ramps up over time while the throttle is at its
  // full value.
  EXPECT_GT(in.steer, 0.5f);

  // The first finger lifts: the second still steers, and a new finger on the gas drives again.
  Send(FingerAt(SDL_FINGERUP, 11, gas));
  // The finger that is left moves by 5 pixels, still on its button. Its hold must survive both the
  // lift of the first finger and this motion.
  Send(FingerAt(SDL_FINGERMOTION, 12, right + glm::vec2(5, 5)));
  h.Step();
  in = Drive();
  EXPECT_FLOAT_EQ(in.throttle, 0.0f);
  EXPECT_GT(in.steer, 0.5f);
  // A new finger id on the gas while finger 12 keeps steering: a control must accept any finger,
  // not just the first one to touch the screen.
  Send(FingerAt(SDL_FINGERDOWN, 13, gas));
  h.Step();
  EXPECT_FLOAT_EQ(Drive().throttle, 1.0f);
  Send(FingerAt(SDL_FINGERUP, 12, right));
  h.Step();
  in = Drive();
  EXPECT_FLOAT_EQ(in.throttle, 1.0f);
  EXPECT_FALSE(vehicle::PlayerInput::Instance().GetButtons().right);

  // Losing the window's focus lets go of every control held; the lift that follows is nothing.
  Send(FingerAt(SDL_FINGERDOWN, 14, right));
  h.Step();
  ASSERT_TRUE(vehicle::PlayerInput::Instance().GetButtons().right);
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  h.Step();
  const vehicle::PlayerInput::Buttons released = vehicle::PlayerInput::Instance().GetButtons();
  EXPECT_FALSE(released.gas);
  EXPECT_FALSE(released.right);
  EXPECT_FALSE(ui::UiInput::Of(h.engine()).IsDown());
  // Fingers 13 and 14 were already let go by the focus loss. Their late lift events must change
  // nothing, or they could disturb the touch that follows.
  Send(FingerAt(SDL_FINGERUP, 13, gas));
  Send(FingerAt(SDL_FINGERUP, 14, right));
  Send(FingerAt(SDL_FINGERDOWN, 15, right)); // the next touch is the primary pointer again
  h.Step();
  EXPECT_TRUE(vehicle::PlayerInput::Instance().GetButtons().right);
  EXPECT_TRUE(ui::UiInput::Of(h.engine()).IsDown());
}

TEST_F(SdlMultiTouchTest, ASecondFingerTurnsTheWheelWhileTheFirstHoldsTheGas) {
  vehicle::VehicleSettings::SetMobileInputStyle(vehicle::MobileInputStyle::SteeringWheel);
  MakePedal("gas", {1100, 0});
  auto* wheel = MakeControl<vehicle::OnScreenWheel>("steeringWheel", {100, 100}, 200.0f); // centre (200, 200)
  Send(FingerAt(SDL_FINGERDOWN, 21, {1150, 50}));
  // Straight above the centre at a distance of 90 pixels. The angle is counted from where the
  // finger grabs the wheel, so touching it here turns nothing yet.
  Send(FingerAt(SDL_FINGERDOWN, 22, {200, 290})); // the top of the wheel
  Send(FingerAt(SDL_FINGERMOTION, 22, {264, 264})); // a quarter turn clockwise
  // Sent between the two wheel moves on purpose: motion of finger 21 must not reach the wheel,
  // which belongs to finger 22.
  Send(FingerAt(SDL_FINGERMOTION, 21, {1160, 40}));  // the gas finger shifts on the pedal
  // From the centre (200, 200) the finger was at (0, 90), then (64, 64) and now (90, 0). That is
  // two turns of 45 degrees, 90 in all.
  Send(FingerAt(SDL_FINGERMOTION, 22, {290, 200}));
  h.Step();
  EXPECT_NEAR(wheel->Angle(), 90.0f, 0.5f);
  // One short poll is enough here, because the wheel's angle is not ramped like the steering
  // buttons. 90 degrees gives about half steering.
  const vehicle::DriveInput in = vehicle::PlayerInput::Instance().Poll(1.0 / 60.0);
  EXPECT_FLOAT_EQ(in.throttle, 1.0f);
  EXPECT_NEAR(in.steer, 0.5f, 0.02f);
  // Lifting the wheel finger lets go of the wheel only; the gas stays held by finger 21.
  Send(FingerAt(SDL_FINGERUP, 22, {290, 200}));
  h.Step();
  EXPECT_FALSE(wheel->Held());
  EXPECT_TRUE(vehicle::PlayerInput::Instance().GetButtons().gas);
}

TEST_F(SdlInputBridgeTest, MouseMovementIsThePointerAxisOfItsFrame) {
  input::MouseAxes& axes = input::MouseAxes::Of(h.engine());
  SDL_Event move = Mouse(SDL_MOUSEMOTION, 100, 100);
  // The axes come from the relative movement, which Mouse() leaves at zero, and not from the
  // position, which is the same in both events.
  move.motion.xrel = 7;
  move.motion.yrel = -2;
  Send(move);
  // Only xrel changes, so the second event repeats yrel -2. The frame adds up to 7 + 3 = 10 across
  // and -4 down, which turns into +4 because window y points down.
  move.motion.xrel = 3;
  Send(move);
  h.Step();
  EXPECT_FLOAT_EQ(axes.Axis("Mouse X"), 10.0f);
  EXPECT_FLOAT_EQ(axes.Y(), 4.0f); // up is positive
  // A copy that still carries xrel 3 and yrel -2, now marked as coming from a touch. The zero
  // afterwards shows both that it is ignored and that the previous frame's movement is gone.
  SDL_Event fromTouch = move;
  fromTouch.motion.which = SDL_TOUCH_MOUSEID;
  Send(fromTouch);
  h.Step();
  EXPECT_FLOAT_EQ(axes.X(), 0.0f);
  // An axis name that mouse movement does not feed reads as zero.
  EXPECT_FLOAT_EQ(axes.Axis("Horizontal"), 0.0f);
}

TEST_F(SdlInputBridgeTest, AnAccelerometerReadingIsGravityTheOtherWay) {
  // At rest an accelerometer measures the push that holds the device up, so it reads +9.81 along
  // the axis that points up. Gravity is that reading negated on all three axes; the negated zeros
  // still compare equal to 0.
  const float atRest[3] = {0.0f, 9.81f, 0.0f};
  EXPECT_EQ(SdlInputBridge::GravityFromAccelerometer(atRest), glm::vec3(0.0f, -9.81f, 0.0f));
  // Readings from a sensor the bridge did not open are not tilt.
  int tilts = 0;
  bridge.SetTiltListener([&](const glm::vec3&) { ++tilts; });
  SDL_Event e{};
  e.type = SDL_SENSORUPDATE;
  e.sensor.which = 42;
  Send(e);
  EXPECT_EQ(tilts, 0);
}

} // namespace
