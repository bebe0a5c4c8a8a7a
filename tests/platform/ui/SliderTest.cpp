/*
 * Checks how a slider turns requested values into stored ones and when it tells its listeners. The
 * fixture's factory builds a slider on a track 200 px wide and collects its notifications in one
 * vector, which the tests using it compare with the changes they expect. Values arrive from code,
 * with or without notification, and from pointer events, which need a stepped frame to take
 * effect.
 */
#include "UiFixture.h"

#include <limits>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace ui {
namespace {

class SliderTest : public UiFixture {
protected:
  Slider* MakeSlider() {
    engine::Object* o = Make("sliderGlobalVol");
    // The track: (100, 300)-(300, 320).
    Place<Image>(o, {0, 0}, {0, 0}, {100, 300}, {300, 320});
    Slider* s = o->AddComponent<Slider>();
    s->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    return s;
  }
  std::vector<float> heard;
};

TEST_F(SliderTest, SetValueClampsRoundsAndNotifiesOnlyChanges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float min, max;
    bool whole;
    float start, set, reads;
    bool notifies;
  } cases[] = {
      {0, 1, false, 0.0f, 0.5f, 0.5f, true},
      {0, 1, false, 0.5f, 0.5f, 0.5f, false}, // same value
      {0, 1, false, 0.5f, 2.0f, 1.0f, true},
      {0, 1, false, 1.0f, 2.0f, 1.0f, false}, // clamped onto the value it has
      {0, 1, false, 0.0f, -3.0f, 0.0f, false},
      {-5, 5, false, 0.0f, -7.0f, -5.0f, true},
      {0, 10, true, 0.0f, 3.4f, 3.0f, true},
      {0, 10, true, 3.0f, 3.4f, 3.0f, false}, // rounds back onto the value it has
      {0, 10, true, 3.0f, 3.6f, 4.0f, true},
      {0, 10, true, 3.0f, 12.2f, 10.0f, true},
      {0, 1, false, 0.5f, nan, 0.5f, false},
      {1, 0, false, 0.0f, 0.25f, 0.25f, true}, // a range given backwards still holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] whole " << c.whole << " from " << c.start
                                    << " set " << c.set);
    Slider* s = MakeSlider();
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    // The range and rounding are set first, so the starting value is taken under the rules of its
    // own case.
    s->SetValueWithoutNotify(c.start);
    // Sliders of earlier cases report into the same vector, so it must be empty before the one
    // call under test.
    heard.clear();
    s->SetValue(c.set);
    EXPECT_EQ(s->Value(), c.reads);
    EXPECT_EQ(heard, c.notifies ? std::vector<float>{c.reads} : std::vector<float>{});
  }
}

TEST_F(SliderTest, ValuesSetBeforeTheHandlerIsAttachedStaySilent) {
  // A settings screen shows the stored volume first, then attaches its change handler.
  Slider* s = Make("sliderMusicVol")->AddComponent<Slider>();
  s->SetValue(0.3f);
  std::vector<float> changes;
  s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  Step(3);
  EXPECT_TRUE(changes.empty());

  s->SetValueWithoutNotify(0.8f);
  // The silent call already stored 0.8, so this notifying call changes nothing and must stay
  // quiet.
  s->SetValue(0.8f);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(s->Value(), 0.8f);

  s->SetValue(0.2f);
  EXPECT_EQ(changes, std::vector<float>{0.2f});
}

TEST_F(SliderTest, PressingAndDraggingAcrossTheTrackSetsTheValue) {
  Slider* s = MakeSlider();
  engine::Object* fill = Make("Fill", &s->GetObject());
  engine::Object* handle = Make("Handle", &s->GetObject());
  s->fillRect = fill->AddComponent<Widget>();
  s->handleRect = handle->AddComponent<Widget>();
  // With values from 0 to 4, x = 150 gives (150 - 100) / 200 * 4 = 1 and x = 250 gives 3.
  s->maxValue = 4.0f;

  Input().Press({150, 310}); // a quarter across
  Step();
  Input().MoveTo({250, 305});
  Step();
  Input().MoveTo({400, 305}); // past the end: held at the maximum
  Step();
  Input().Release({400, 305});
  Step();
  EXPECT_EQ(heard, (std::vector<float>{1.0f, 3.0f, 4.0f}));
  EXPECT_EQ(s->fillRect->anchorMax.x, 1.0f);
  EXPECT_EQ(s->handleRect->anchorMin.x, 1.0f);

  s->SetValueWithoutNotify(1.0f); // the visuals follow values set by code too
  // No frame is stepped in between: the anchors move within the setter, to 1 / 4 = 0.25.
  EXPECT_EQ(s->fillRect->anchorMax.x, 0.25f);
  EXPECT_EQ(s->handleRect->anchorMax.x, 0.25f);

  s->interactable = false;
  // If it were accepted, this tap would set 190 / 200 * 4 = 3.8, well away from the 1 expected
  // below.
  Input().Tap({290, 310});
  Step();
  EXPECT_EQ(s->Value(), 1.0f);
}

} // namespace
} // namespace ui
