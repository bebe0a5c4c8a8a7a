#include "UiFixture.h"

#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiDrawItems.h"
#include "platform/ui/UiScreen.h"

namespace ui {
namespace {

// Asks for a repeat button and a button in every GUI pass and records the answers.
class GuiProbe : public engine::Component {
public:
  static inline const Rect kRepeat{{100, 100}, {300, 200}}; // GUI space: top-left origin
  static inline const Rect kButton{{500, 100}, {600, 150}};

  void OnGui() override {
    repeat.push_back(Gui::RepeatButton(kRepeat, "displayPicker"));
    button.push_back(Gui::Button(kButton, "OK"));
  }
  std::vector<bool> repeat, button;
};

class GuiTest : public UiFixture {
protected:
  GuiTest() {
    engine::TypeRegistry::Instance().Register<GuiProbe>("GuiProbe");
    probe = Make("Probe")->AddComponent<GuiProbe>();
    Step(); // started: the probe joins the GUI pass from the next frame
    probe->repeat.clear();
    probe->button.clear();
  }
  // Screen space for a GUI-space point.
  static glm::vec2 At(float x, float y) { return UiScreen::GuiToScreen({x, y}, UiScreen::kDefaultHeight); }

  GuiProbe* probe = nullptr;
};

TEST_F(GuiTest, RepeatButtonIsTrueInEveryPassWhileHeldInside) {
  Step();                     // no pointer
  Input().Press(At(150, 150));
  Step(3);                    // held inside
  Input().MoveTo(At(350, 150));
  Step();                     // dragged outside
  Input().MoveTo(At(290, 190));
  Step(2);                    // back inside
  Input().Release(At(290, 190));
  Step(2);                    // released
  Input().Press(At(800, 150));
  Input().MoveTo(At(150, 150));
  Step();                     // a press that began outside, now inside
  Input().Release(At(150, 150));
  Input().Tap(At(120, 120));
  Step(2);                    // a tap within one frame counts once
  EXPECT_EQ(probe->repeat, (std::vector<bool>{false, true, true, true, false, true, true, false, false, true, true, false}));
}

TEST_F(GuiTest, RepeatButtonHeldByAnyFinger) {
  Input().Press(At(800, 150)); // the first finger elsewhere
  Input().PressPointer(1, At(150, 150));
  Step(2);
  Input().ReleasePointer(1, At(150, 150));
  Step();
  Input().PressPointer(2, At(150, 150)); // a tap of a second finger within one frame
  Input().ReleasePointer(2, At(150, 150));
  Step(2);
  EXPECT_EQ(probe->repeat, (std::vector<bool>{true, true, false, true, false}));
}

TEST_F(GuiTest, ButtonIsTrueOncePerReleaseInsideAPressInside) {
  const struct {
    const char* name;
    glm::vec2 press, release;
    bool clicks;
  } cases[] = {
      {"inside, inside", At(550, 120), At(590, 140), true},
      {"inside, outside", At(550, 120), At(700, 120), false},
      {"outside, inside", At(450, 120), At(550, 120), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    probe->button.clear();
    Input().Press(c.press);
    Step(2);
    Input().Release(c.release);
    Step(2);
    EXPECT_EQ(probe->button, (std::vector<bool>{false, false, c.clicks, false}));
  }
}

TEST_F(GuiTest, EachPassRecordsWhatItShowsAfreshEveryFrame) {
  Step();
  const GuiDrawItems* items = GuiDrawItems::Find(Engine());
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->Items().size(), 2u); // this frame's two calls, not the earlier frames' too
  EXPECT_EQ(items->Items()[0].rect, GuiProbe::kRepeat);
  EXPECT_EQ(items->Items()[0].sprite, "displayPicker");
  EXPECT_EQ(items->Items()[1].label, "OK");
  EXPECT_FALSE(items->Items()[0].panel); // the repeat button's sprite is its look
  EXPECT_TRUE(items->Items()[1].panel);
  EXPECT_FALSE(items->Items()[1].held);
  Input().Press(At(550, 120)); // held: drawn pressed
  Step();
  EXPECT_TRUE(items->Items()[1].held);
  EXPECT_FALSE(items->Items()[0].held);
  Input().Release(At(550, 120));
  probe->SetEnabled(false);
  Step();
  EXPECT_TRUE(items->Items().empty());
}

} // namespace
} // namespace ui
