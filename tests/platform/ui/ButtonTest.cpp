/*
 * Checks when a button runs its listeners, both by a direct Click() and by pointer input on the
 * fixture's screen. Each test builds or loads a button, feeds it input and calls Step() before
 * reading what that input did. Listeners raise counters, so what is compared is how many clicks
 * got through. The point (640, 360) used throughout is the middle of the screen.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ui {
namespace {

class ButtonTest : public UiFixture {};

TEST_F(ButtonTest, FiresOnlyWhenShownEnabledAndInteractable) {
  const struct {
    bool parentActive, active, enabled, interactable;
  } cases[] = {
      {true, true, true, true},  {false, true, true, true}, {true, false, true, true},
      {true, true, false, true}, {true, true, true, false}, {false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "parent " << c.parentActive << " active " << c.active << " enabled " << c.enabled
                                    << " interactable " << c.interactable);
    const bool fires = c.parentActive && c.active && c.enabled && c.interactable;
    engine::Object* panel = Make("pnlPause");
    engine::Object* o = Make("btnRestart", panel);
    Place<Image>(o, {0, 0}, {1, 1}); // covers the screen: on top of the earlier cases' buttons
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    panel->SetActive(c.parentActive);
    o->SetActive(c.active);
    button->SetEnabled(c.enabled);
    button->interactable = c.interactable;

    EXPECT_EQ(button->Click(), fires);
    // The call from code counts once and so does the tap, so a case that fires ends at 2 and any
    // other at 0: both ways obey the same four conditions.
    Input().Tap({640, 360});
    Step();
    EXPECT_EQ(clicks, fires ? 2 : 0);
    Engine().Destroy(panel);
    Step();
  }
}

TEST_F(ButtonTest, RemovingRuntimeListenersKeepsSceneBoundCalls) {
  LoadScene(nlohmann::json::parse(R"({"objects": [
      {"id": 1, "name": "Recorder", "components": [{"type": "TestRecorder"}]},
      {"id": 2, "name": "btnRestart", "components": [
          {"type": "Image", "sprite": "btnRestart"},
          {"type": "Button", "onClick": [{"target": 1, "component": "TestRecorder", "method": "Hit"}]}]}]})"));
  auto* recorder = Named("Recorder")->GetComponent<TestRecorder>();
  auto* button = Named("btnRestart")->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->onClick.BoundCount(), 1u);

  int first = 0, second = 0;
  const engine::ListenerId id = button->onClick.AddListener([&] { ++first; });
  button->onClick.AddListener([&] { ++second; });
  button->Click();
  EXPECT_EQ(recorder->hits, 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  button->onClick.RemoveListener(id);
  button->Click();
  EXPECT_EQ(recorder->hits, 2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);

  // Drops the remaining runtime listener but not the call bound in the scene data, so the tap
  // raises hits to 3 while second stays at 2.
  button->onClick.RemoveAllListeners();
  Input().Tap({640, 360});
  Step();
  EXPECT_EQ(recorder->hits, 3);
  EXPECT_EQ(second, 2);
}

TEST_F(ButtonTest, PointerClickNeedsPressAndReleaseOnTheButton) {
  engine::Object* o = Make("btnNext");
  // Both anchors sit at the middle, so the offsets count from (640, 360): 640 - 100 = 540 and 360
  // - 40 = 320.
  Place<Image>(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -40}, {100, 40}); // (540, 320)-(740, 400)
  auto* button = o->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  const glm::vec2 on{640, 360}, off{100, 100};

  const struct {
    const char* name;
    glm::vec2 press, release;
    int clicks;
  } cases[] = {{"on, on", on, on, 1}, {"on, off", on, off, 0}, {"off, on", off, on, 0}, {"off, off", off, off, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One button and one listener serve all cases, so the count starts again for each.
    clicks = 0;
    Input().Press(c.press);
    Step();
    // Held on the button: it looks pressed.
    EXPECT_EQ(button->StateColor(), c.press == on ? button->pressedColor : button->normalColor);
    Input().Release(c.release);
    Step();
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(button->IsPressed());
  }

  // Two fingers on it: it looks pressed until the last one lifts.
  Input().Press(on);
  Input().PressPointer(1, on);
  Step();
  // Release() ends only the pointer that Press() began, while pointer 1 stays down.
  Input().Release(on);
  Step();
  EXPECT_TRUE(button->IsPressed());
  Input().ReleasePointer(1, on);
  Step();
  EXPECT_FALSE(button->IsPressed());
}

} // namespace
} // namespace ui
