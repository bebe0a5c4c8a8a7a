#include "UiFixture.h"

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/Text.h"

namespace ui {
namespace {

// Writes "<object> <event> <pointer id>" lines, with the delta of drags.
class PointerLog : public engine::Component, public PointerHandler {
public:
  std::vector<std::string>* log = nullptr;

  void OnPointerEnter(const PointerEvent& e) override { Write("enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Write("exit", e); }
  void OnPointerDown(const PointerEvent& e) override { Write("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Write("up", e); }
  void OnPointerClick(const PointerEvent& e) override { Write("click", e); }
  void OnPointerDrag(const PointerEvent& e) override {
    Write("drag " + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)), e);
  }

private:
  void Write(const std::string& what, const PointerEvent& e) {
    log->push_back(GetObject().Name() + " " + what + " " + std::to_string(e.pointerId));
  }
};

class UiInputTest : public UiFixture {
protected:
  // A PointerTarget on `o` that writes "<name> <event>" lines to the log.
  void Listen(engine::Object* o) {
    auto* t = o->AddComponent<PointerTarget>();
    const std::string name = o->Name();
    t->onPointerEnter.AddListener([this, name] { log.push_back(name + " enter"); });
    t->onPointerExit.AddListener([this, name] { log.push_back(name + " exit"); });
    t->onPointerDown.AddListener([this, name] { log.push_back(name + " down"); });
    t->onPointerUp.AddListener([this, name] { log.push_back(name + " up"); });
    t->onPointerClick.AddListener([this, name] { log.push_back(name + " click"); });
    t->onDrag.AddListener([this, name](glm::vec2 d) {
      log.push_back(name + " drag " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
    });
  }
  // A 100 x 100 square at `min` that logs with its pointer ids.
  engine::Object* Square(const std::string& name, glm::vec2 min) {
    engine::Object* o = Make(name);
    Place<Image>(o, {0, 0}, {0, 0}, min, min + glm::vec2(100, 100));
    o->AddComponent<PointerLog>()->log = &log;
    return o;
  }
  std::vector<std::string> log;
};

TEST_F(UiInputTest, TheTopmostShownRaycastTargetIsHit) {
  engine::Object* backdrop = Make("Backdrop");
  Place<Image>(backdrop, {0, 0}, {1, 1});
  engine::Object* left = Make("Left", backdrop);
  Place<Image>(left, {0, 0}, {0.5f, 1});
  engine::Object* badge = Make("Badge", left);
  Image* badgeImage = Place<Image>(badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50}); // (270, 310)-(370, 410)
  engine::Object* overlay = Make("Overlay"); // a later root, over the bottom right
  Place<Image>(overlay, {0.375f, 0}, {1, 0.5f});
  engine::Object* hidden = Make("Hidden");
  Place<Image>(hidden, {0, 0}, {1, 1});
  hidden->SetActive(false);
  engine::Object* ghost = Make("Ghost");
  Place<Text>(ghost, {0, 0}, {1, 1})->raycastTarget = false;

  const struct {
    glm::vec2 point;
    const char* hit; // null: nothing
  } cases[] = {
      {{320, 360}, "Badge"},    // deepest
      {{100, 600}, "Left"},     // child over parent
      {{900, 600}, "Backdrop"},
      {{500, 100}, "Overlay"},  // later root over the earlier root's child
      {{1279, 719}, "Backdrop"},
      {{1280, 300}, nullptr},   // the far edges are outside
      {{-1, 10}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    Widget* w = Input().HitTest(c.point);
    EXPECT_EQ(w ? w->GetObject().Name() : std::string("nothing"), c.hit ? c.hit : "nothing");
  }
  badgeImage->SetEnabled(false);
  EXPECT_EQ(Input().HitTest({320, 360})->GetObject().Name(), "Left");
}

TEST_F(UiInputTest, EnterExitDownUpClickAndDragReachTheRightObjects) {
  // A panel with two tabs; tab B has a label, which passes its events on to the tab.
  engine::Object* panel = Make("Panel");
  Place<Image>(panel, {0, 0}, {1, 1});
  engine::Object* a = Make("A", panel);
  Place<Image>(a, {0, 0}, {0, 0}, {100, 100}, {300, 200});
  engine::Object* b = Make("B", panel);
  Place<Image>(b, {0, 0}, {0, 0}, {400, 100}, {600, 200});
  Place<Text>(Make("Label", b), {0.25f, 0.25f}, {0.75f, 0.75f});
  Listen(panel);
  Listen(a);
  Listen(b);

  const glm::vec2 empty{800, 500}, onA{200, 150}, onLabel{500, 150}, onB{410, 110};
  enum Act { kMove, kPress, kRelease, kTap, kLeave };
  const struct {
    Act act;
    glm::vec2 at;
    std::vector<std::string> events;
  } steps[] = {
      {kMove, empty, {"Panel enter"}},
      {kMove, onA, {"A enter"}}, // the panel stays entered: A is inside it
      {kMove, onLabel, {"A exit", "B enter"}},
      {kMove, onB, {}},          // from the label to its own tab: no change
      {kTap, onLabel, {"B down", "B up", "B click"}},
      {kPress, onB, {"B down"}},
      {kMove, onA, {"B exit", "A enter", "B drag -210,40"}}, // the drag stays with the pressed tab
      {kRelease, onA, {"B up"}},                             // released elsewhere: no click
      {kPress, empty, {"A exit", "Panel down"}},
      {kRelease, onA, {"A enter", "Panel drag -600,-350", "Panel up", "Panel click"}}, // A lies inside the panel
      {kLeave, {}, {"A exit", "Panel exit"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << (&s - steps));
    log.clear();
    switch (s.act) {
      case kMove: Input().MoveTo(s.at); break;
      case kPress: Input().Press(s.at); break;
      case kRelease: Input().Release(s.at); break;
      case kTap: Input().Tap(s.at); break;
      case kLeave: Input().Leave(); break;
    }
    EXPECT_TRUE(log.empty()) << "nothing happens before the frame";
    Step();
    EXPECT_EQ(log, s.events);
  }
}

TEST_F(UiInputTest, ButtonsAndHandlersAnswerOnlyWhileEffectivelyEnabled) {
  // A panel that opens under a pointer that stays put is entered without the pointer moving;
  // a disabled handler hears nothing; a button in front takes the click from the panel.
  engine::Object* panel = Make("Panel");
  Place<Image>(panel, {0, 0}, {1, 1});
  Listen(panel);
  panel->SetActive(false);
  Input().MoveTo({640, 360});
  Step();
  EXPECT_TRUE(log.empty());
  panel->SetActive(true);
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"Panel enter"});

  engine::Object* o = Make("btnOk", panel);
  Place<Image>(o, {0, 0}, {1, 1});
  auto* button = o->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  log.clear();
  Input().Tap({640, 360});
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(button->IsHovered());

  // A non-interactable button still stands in front: the panel hears nothing.
  button->interactable = false;
  Input().Tap({640, 360});
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(button->StateColor(), button->disabledColor);

  // Without the button's handler the panel behind it gets the events.
  button->SetEnabled(false);
  Input().Tap({640, 360});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Panel down", "Panel up", "Panel click"}));
}

TEST_F(UiInputTest, EachPointerPressesDragsAndReleasesItsOwnTarget) {
  engine::Object* a = Square("A", {100, 100});
  Square("B", {400, 100});
  Square("C", {700, 100});
  const glm::vec2 onA{150, 150}, onB{450, 150}, onC{750, 150}, empty{1000, 600};
  constexpr int kMouse = UiInput::kPrimary;
  enum Act { kMove, kPress, kRelease, kReleaseAll };
  struct Action {
    Act act;
    int pointer;
    glm::vec2 at;
  };
  const struct {
    std::vector<Action> actions; // injected together, handled in order
    std::vector<std::string> events;
  } steps[] = {
      {{{kMove, kMouse, onA}}, {"A enter 0"}},
      {{{kPress, 1, onB}, {kMove, 2, onC}}, {"B down 1"}}, // no hover; pointer 2 is not down
      {{{kPress, kMouse, onA}, {kMove, 1, onB + glm::vec2(10, 0)}, {kMove, kMouse, onA + glm::vec2(0, 5)}},
       {"A down 0", "B drag 10,0 1", "A drag 0,5 0"}},
      {{{kMove, 1, onA}}, {"B drag -310,0 1"}}, // over A, which stays hovered by the mouse only
      {{{kRelease, 1, onA}, {kRelease, kMouse, onA}}, {"B up 1", "A drag 0,-5 0", "A up 0", "A click 0"}},
      // Two fingers on one object: two downs, each its own up and click.
      {{{kPress, 1, onC}, {kPress, 2, onC}, {kMove, 2, onC + glm::vec2(0, 20)}, {kRelease, 2, onC}},
       {"C down 1", "C down 2", "C drag 0,20 2", "C drag 0,-20 2", "C up 2", "C click 2"}},
      {{{kRelease, 1, empty}, {kRelease, 1, onC}}, {"C drag 250,450 1", "C up 1"}}, // the second is nothing
      // Letting go of everything: ups without clicks, and no later release finds anything held.
      {{{kPress, kMouse, onA}, {kPress, 3, onB}, {kReleaseAll, 0, {}}, {kRelease, kMouse, onA}, {kRelease, 3, onB}},
       {"A down 0", "B down 3", "A up 0", "B up 3"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << (&s - steps));
    log.clear();
    for (const Action& x : s.actions) {
      switch (x.act) {
        case kMove: Input().MovePointer(x.pointer, x.at); break;
        case kPress: Input().PressPointer(x.pointer, x.at); break;
        case kRelease: Input().ReleasePointer(x.pointer, x.at); break;
        case kReleaseAll: Input().ReleaseAll(); break;
      }
    }
    Step();
    EXPECT_EQ(log, s.events);
    EXPECT_EQ(Input().Hovered(), a) << "only the mouse hovers";
  }
  EXPECT_EQ(Input().Position(), onA);

  // The primary pointer's state is its own: a secondary press is no press of it.
  Input().PressPointer(1, onB);
  Step();
  EXPECT_FALSE(Input().IsDown());
  EXPECT_FALSE(Input().WentDown());
  EXPECT_EQ(Input().PressTarget(), nullptr);
  Input().Press(onA);
  Step();
  EXPECT_EQ(Input().PressTarget(), a);
}

TEST_F(UiInputTest, ASecondaryPointerDoesNotEndTheFocusedEdit) {
  engine::Object* o = Make("inpName");
  Place<Image>(o, {0, 0}, {0, 0}, {100, 100}, {300, 140});
  auto* field = o->AddComponent<InputField>();
  Square("Pedal", {1000, 100});
  Input().Tap({200, 120});
  Step();
  ASSERT_TRUE(field->IsFocused());
  Input().PressPointer(1, {1050, 150});
  Input().ReleasePointer(1, {1050, 150});
  Input().PressPointer(2, {640, 600});
  Step();
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(log, (std::vector<std::string>{"Pedal down 1", "Pedal up 1", "Pedal click 1"}));
  Input().Press({640, 600});
  Step();
  EXPECT_FALSE(field->IsFocused());
}

} // namespace
} // namespace ui
