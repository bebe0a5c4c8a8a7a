/*
 * Loads widgets from JSON scenes and checks the fields they end up with, including values out of
 * range and enums given by name or number. Event bindings in the JSON name their target by object
 * id, component and method. Loading must stay silent, so the first test checks that nothing was
 * recorded before it changes values and taps, and only then expects the bound calls.
 */
#include "UiFixture.h"

#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ui {
namespace {

class SceneDataTest : public UiFixture {};

TEST_F(SceneDataTest, WidgetsLoadTheirFieldsAndLoadingNotifiesNobody) {
  LoadScene(nlohmann::json::parse(R"({"objects": [
      {"id": 1, "name": "Recorder", "components": [{"type": "TestRecorder"}]},
      {"id": 2, "name": "pnlSettings", "components": [
          {"type": "Widget", "anchorMin": [0.25, 0.25], "anchorMax": [0.75, 0.75], "raycastTarget": false}],
       "children": [
          {"id": 3, "name": "sliderSoundVol", "components": [
              {"type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 0], "offsetMax": [0, 40],
               "sprite": "track", "color": [1, 0.5, 0.25, 1], "fillMethod": "Radial360", "fillAmount": 3},
              {"type": "Slider", "maxValue": 5, "wholeNumbers": true, "value": 7.4, "interactable": false,
               "onValueChanged": [{"target": 1, "component": "TestRecorder", "method": "RecordValue"}]}]},
          {"id": 4, "name": "txtTotalCoins", "components": [
              {"type": "Text", "text": "1000", "fontSize": 32, "alignment": "Center"}]},
          {"id": 5, "name": "inputName", "components": [
              {"type": "Image"},
              {"type": "InputField", "text": "Driver", "characterLimit": 12, "placeholder": "Name",
               "onEndEdit": [{"target": 1, "component": "TestRecorder", "method": "RecordText"}],
               "onValueChanged": [{"target": 4, "component": "Text", "method": "SetText"}]}]},
          {"id": 6, "name": "Tab", "components": [
              {"type": "Image", "fillMethod": 2},
              {"type": "PointerTarget", "onPointerClick": [{"target": 1, "component": "TestRecorder", "method": "Hit"}]}]}]}]})"));
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "UiTest"));
  auto* recorder = Named("Recorder")->GetComponent<TestRecorder>();

  auto* panel = Named("pnlSettings")->GetComponent<Widget>();
  // The anchors are fractions of a 1280 by 720 screen: 0.25 gives 320 and 180, 0.75 gives 960 and
  // 540.
  EXPECT_TRUE(SameRect(panel->ScreenRect(), {{320, 180}, {960, 540}}));
  EXPECT_FALSE(panel->raycastTarget);

  engine::Object* sliderObject = Named("sliderSoundVol");
  auto* track = sliderObject->GetComponent<Image>();
  // Child anchors are fractions of the panel's rect. Both y anchors are 0, so the track lies on
  // the panel's bottom edge at 180, and offsetMax lifts its top by 40 to 220.
  EXPECT_TRUE(SameRect(track->ScreenRect(), {{320, 180}, {960, 220}}));
  EXPECT_EQ(track->sprite, "track");
  EXPECT_EQ(track->color, glm::vec4(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(track->fillMethod, FillMethod::Radial360);
  // The scene's fillAmount of 3 is held to 1, the same limit that SetFillAmount keeps.
  EXPECT_EQ(track->FillAmount(), 1.0f);
  auto* slider = sliderObject->GetComponent<Slider>();
  EXPECT_EQ(slider->Value(), 5.0f); // 7.4 held to the range
  EXPECT_FALSE(slider->interactable);
  // An enum may also be given as its number: 2 loads as Vertical.
  EXPECT_EQ(Named("Tab")->GetComponent<Image>()->fillMethod, FillMethod::Vertical);

  auto* coins = Named("txtTotalCoins")->GetComponent<Text>();
  EXPECT_EQ(coins->text, "1000");
  EXPECT_EQ(coins->fontSize, 32);
  EXPECT_EQ(coins->alignment, TextAlignment::Center);

  auto* field = Named("inputName")->GetComponent<InputField>();
  EXPECT_EQ(field->GetText(), "Driver");
  EXPECT_EQ(field->characterLimit, 12);
  EXPECT_EQ(field->placeholder, "Name");

  // Frames are run before the check so that a notification put off until a later frame would show
  // up too. Had the input field announced its loaded text, the bound SetText would have turned
  // "1000" into "Driver".
  Step(2);
  EXPECT_TRUE(recorder->values.empty()) << "loading a value notifies nobody";
  EXPECT_EQ(coins->text, "1000");

  // The scene-bound calls get the events' own values.
  slider->SetValue(2.2f);
  // 2.2 becomes 2 because the slider holds whole numbers, and the listener gets the stored value,
  // not the one passed in. SetValue works although interactable is false.
  EXPECT_EQ(recorder->values, std::vector<float>{2.0f});
  field->Type("s");
  EXPECT_EQ(coins->text, "Drivers");
  field->EndEdit();
  EXPECT_EQ(recorder->texts, std::vector<std::string>{"Drivers"});
  // Tab's JSON gives no anchors or offsets, so the tap point is taken from its computed rect. The
  // Image of inputName has the same default rect under the same parent, yet the click must reach
  // Tab, the later sibling.
  Input().Tap(Named("Tab")->GetComponent<Image>()->ScreenRect().Center());
  Step();
  EXPECT_EQ(recorder->hits, 1);
}

// Covers two kinds of bad value, an unknown name and a number that matches no enumerator. Each
// leaves the field at its default and logs a warning that contains the field's name, while the
// object and its component still load.
TEST_F(SceneDataTest, UnusableEnumValuesKeepTheDefault) {
  LoadScene(nlohmann::json::parse(R"({"objects": [
      {"name": "img", "components": [{"type": "Image", "fillMethod": "Sideways"}]},
      {"name": "txt", "components": [{"type": "Text", "alignment": 42}]}]})"));
  EXPECT_EQ(Named("img")->GetComponent<Image>()->fillMethod, FillMethod::None);
  EXPECT_EQ(Named("txt")->GetComponent<Text>()->alignment, TextAlignment::TopLeft);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "fillMethod"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "alignment"));
}

} // namespace
} // namespace ui
