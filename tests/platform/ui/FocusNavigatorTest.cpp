// Keyboard and gamepad focus over a panel of controls built in code: reading order with Tab,
// the nearest control with the arrows, sliders stepped with Left and Right, presses, the back
// button, and the front-most panel taking the focus.

#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/MenuNavigation.h"
#include "platform/ui/Slider.h"

namespace ui {
namespace {

class FocusNavigatorTest : public UiFixture {
protected:
  FocusNavigator& Nav() { return FocusNavigator::Of(Engine()); }

  // A button in a cell of a grid over the screen (column, row from the top).
  Button* Cell(engine::Object* panel, const std::string& name, int column, int row) {
    engine::Object* o = Make(name, panel);
    const glm::vec2 min(0.1f + 0.3f * static_cast<float>(column), 0.7f - 0.3f * static_cast<float>(row));
    Place<Image>(o, min, min + glm::vec2(0.2f));
    return o->AddComponent<Button>();
  }
  engine::Object* Panel(const std::string& name) {
    engine::Object* p = Make(name);
    Place<Image>(p, {0, 0}, {1, 1});
    p->AddComponent<MenuNavigation>();
    return p;
  }
  std::string FocusName() {
    Control* c = Nav().Focused();
    return c ? c->GetObject().Name() : "";
  }
};

TEST_F(FocusNavigatorTest, TabFollowsReadingOrderAndArrowsTheNearestControl) {
  engine::Object* panel = Panel("pnlMain");
  Cell(panel, "c", 2, 0);
  Cell(panel, "a", 0, 0);
  Cell(panel, "b", 1, 0);
  Cell(panel, "d", 0, 1);
  Button* hidden = Cell(panel, "hidden", 1, 1);
  hidden->GetObject().SetActive(false);
  EXPECT_EQ(FocusName(), "a");
  EXPECT_FALSE(Nav().Visible());
  Nav().Next(); // the first key only shows where the focus is
  EXPECT_TRUE(Nav().Visible());
  EXPECT_EQ(FocusName(), "a");
  for (const char* expected : {"b", "c", "d", "a"}) {
    Nav().Next();
    EXPECT_EQ(FocusName(), expected);
  }
  Nav().Next(true);
  EXPECT_EQ(FocusName(), "d");
  struct Case {
    FocusNavigator::Direction dir;
    const char* to;
  };
  for (const Case c : {Case{FocusNavigator::Direction::Up, "a"}, Case{FocusNavigator::Direction::Right, "b"},
                       Case{FocusNavigator::Direction::Right, "c"}, Case{FocusNavigator::Direction::Right, "c"},
                       Case{FocusNavigator::Direction::Down, "d"}}) {
    Nav().Move(c.dir);
    EXPECT_EQ(FocusName(), c.to);
  }
}

TEST_F(FocusNavigatorTest, PressBackSlidersAndTheFrontPanel) {
  engine::Object* main = Panel("pnlMain");
  Button* play = Cell(main, "btnPlay", 0, 0);
  int plays = 0;
  play->onClick.AddListener([&] { ++plays; });
  Nav().Reveal();
  EXPECT_TRUE(Nav().Press());
  EXPECT_EQ(plays, 1);

  engine::Object* settings = Panel("pnlSettings");
  engine::Object* s = Make("slider", settings);
  Place<Image>(s, {0.1f, 0.8f}, {0.9f, 0.9f});
  auto* slider = s->AddComponent<Slider>();
  slider->SetValue(0.5f);
  Button* close = Cell(settings, "btnClose", 0, 2);
  close->onClick.AddListener([settings] { settings->SetActive(false); });
  settings->GetComponent<MenuNavigation>()->backButton = close;
  EXPECT_EQ(FocusName(), "slider"); // the later panel is in front
  Nav().Move(FocusNavigator::Direction::Right);
  EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
  Nav().Move(FocusNavigator::Direction::Left);
  Nav().Move(FocusNavigator::Direction::Left);
  EXPECT_FLOAT_EQ(slider->Value(), 0.4f);
  Nav().Move(FocusNavigator::Direction::Down);
  EXPECT_EQ(FocusName(), "btnClose");
  EXPECT_TRUE(Nav().Back());
  EXPECT_EQ(FocusName(), "btnPlay"); // back on the menu, at its first control
  EXPECT_FALSE(Nav().Back());         // the menu has no back button
  Nav().Hide();
  EXPECT_FALSE(Nav().Press()); // a hidden focus is shown first, not pressed
  EXPECT_EQ(plays, 1);
}

} // namespace
} // namespace ui
