// A button's key shortcut works it as a tap at its centre would: once per press, never when the
// button is hidden, not interactable or covered, and one press clicks one button even when two
// carry the same action (the pause button and the pause panel's resume button).

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/ActionButton.h"
#include "platform/input/Controls.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"
#include "support/PlatformEngine.h"

namespace {

using input::Key;

class ActionButtonTest : public ::testing::Test {
public:
  testsupport::PlatformEngine h;
  input::Keyboard& keys = input::Keyboard::Of(h.engine());

  ActionButtonTest() { ui::UiInput::Of(h.engine()); }
  ~ActionButtonTest() override { input::Controls::SetCurrent(input::Controls::Defaults()); }

  struct Made {
    engine::Object* object;
    ui::Button* button;
    int* clicks;
  };

  // A button in the middle of the screen with the shortcut, counting its clicks.
  Made MakeButton(const std::string& name, const std::string& action) {
    engine::Object* o = h->CreateObject(name);
    auto* image = o->AddComponent<ui::Image>();
    image->anchorMin = image->anchorMax = glm::vec2(0.5f);
    image->offsetMin = glm::vec2(-40);
    image->offsetMax = glm::vec2(40);
    auto* button = o->AddComponent<ui::Button>();
    o->AddComponent<input::ActionButton>()->action = action;
    int* clicks = &counts_.emplace_back(0);
    button->onClick.AddListener([clicks] { ++*clicks; });
    return {o, button, clicks};
  }

  void Press(Key key, int heldFrames = 1) {
    keys.KeyDown(key);
    h.Step(heldFrames);
    keys.KeyUp(key);
    h.Step();
  }

private:
  std::deque<int> counts_;
};

TEST_F(ActionButtonTest, APressClicksOnceHoweverLongItIsHeld) {
  Made pause = MakeButton("btnPause", "pause");
  h.Step();
  Press(Key::Escape, 30);
  EXPECT_EQ(*pause.clicks, 1);
  Press(Key::R);
  EXPECT_EQ(*pause.clicks, 1); // another action's key
}

TEST_F(ActionButtonTest, ABlockedButtonIsNotClicked) {
  struct Case {
    const char* what;
    void (*block)(Made&, ActionButtonTest&);
  };
  const Case cases[] = {
      {"hidden", [](Made& m, ActionButtonTest&) { m.object->SetActive(false); }},
      {"not interactable", [](Made& m, ActionButtonTest&) { m.button->SetInteractable(false); }},
      {"covered by a panel", [](Made&, ActionButtonTest& t) {
         engine::Object* panel = t.h->CreateObject("panel");
         auto* img = panel->AddComponent<ui::Image>();
         img->anchorMin = glm::vec2(0);
         img->anchorMax = glm::vec2(1);
       }},
      {"shortcut switched off", [](Made& m, ActionButtonTest&) { m.object->GetComponent<input::ActionButton>()->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    Made m = MakeButton(std::string("btn ") + c.what, "resetCar");
    h.Step();
    c.block(m, *this);
    h.Step();
    Press(Key::R);
    EXPECT_EQ(*m.clicks, 0) << c.what;
    h->Destroy(m.object);
    for (engine::Object* panel = h->Find("panel"); panel; panel = nullptr) h->Destroy(panel);
    h.Step();
  }
}

TEST_F(ActionButtonTest, OnePressWorksOneOfTwoButtonsOfTheSameAction) {
  // The pause button, and a pause panel over it whose resume button shows once paused.
  Made pause = MakeButton("btnPause", "pause");
  Made panel{h->CreateObject("PauseCanvas"), nullptr, nullptr};
  auto* cover = panel.object->AddComponent<ui::Image>();
  cover->anchorMin = glm::vec2(0);
  cover->anchorMax = glm::vec2(1);
  Made resume = MakeButton("btnResume", "pause");
  resume.object->GetTransform().SetParent(&panel.object->GetTransform(), false);
  panel.object->SetActive(false);
  pause.button->onClick.AddListener([&] { panel.object->SetActive(true); });
  resume.button->onClick.AddListener([&] { panel.object->SetActive(false); });
  h.Step();

  Press(Key::Escape);
  EXPECT_EQ(*pause.clicks, 1);
  EXPECT_EQ(*resume.clicks, 0);
  EXPECT_TRUE(panel.object->ActiveSelf());
  Press(Key::Escape); // the pause button is covered now
  EXPECT_EQ(*pause.clicks, 1);
  EXPECT_EQ(*resume.clicks, 1);
  EXPECT_FALSE(panel.object->ActiveSelf());

  // Two reachable buttons of one action (side by side): the press is the first one's.
  Made other = MakeButton("btnOther", "pause");
  other.object->GetComponent<ui::Image>()->anchorMin = other.object->GetComponent<ui::Image>()->anchorMax = glm::vec2(0.2f);
  h.Step();
  Press(Key::Escape);
  EXPECT_EQ(*pause.clicks + *other.clicks, 2);
}

TEST_F(ActionButtonTest, FollowsTheRunsBindings) {
  input::Controls controls = input::Controls::Defaults();
  controls.SetKeys(input::Action::Pause, {Key::P});
  input::Controls::SetCurrent(controls);
  Made pause = MakeButton("btnPause", "pause");
  h.Step();
  Press(Key::Escape);
  EXPECT_EQ(*pause.clicks, 0);
  Press(Key::P);
  EXPECT_EQ(*pause.clicks, 1);
}

TEST_F(ActionButtonTest, AnUnknownActionWarnsAndDoesNothing) {
  engine::Log::Clear();
  Made m = MakeButton("btnOdd", "jump");
  h.Step();
  Press(Key::Space);
  EXPECT_EQ(*m.clicks, 0);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unknown action \"jump\""));
}

} // namespace
