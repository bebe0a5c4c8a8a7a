/*
 * Exercises text entry in two ways: by calling a field's Type, Backspace and EndEdit directly,
 * which needs no focus, and by simulated taps and keys that a Step then delivers. Fields built by
 * MakeField report into lists held by the fixture, so the tests can compare the notifications with
 * the stored text.
 */
#include "UiFixture.h"

#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace ui {
namespace {

class InputFieldTest : public UiFixture {
protected:
  // Anchors are both zero, so min and max are plain screen positions that a test can tap. All
  // fields append to the same two lists, so the order of entries shows which field reported first.
  InputField* MakeField(const std::string& name, glm::vec2 min, glm::vec2 max) {
    engine::Object* o = Make(name);
    Place<Image>(o, {0, 0}, {0, 0}, min, max);
    InputField* f = o->AddComponent<InputField>();
    f->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    f->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    return f;
  }
  std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypingKeepsToTheLimitInCharacters) {
  InputField* f = MakeField("inputNumPlate", {0, 0}, {100, 30});
  f->characterLimit = 5;
  enum Op { kType, kBackspace };
  // The limit counts characters, not bytes: "Bré" is four bytes in UTF-8 but three characters, so
  // two letters of "vano" still fit.
  const struct {
    Op op;
    const char* typed;
    bool changes;
    const char* text;
  } steps[] = {
      {kType, "Bré", true, "Bré"},
      {kType, "vano", true, "Bréva"}, // only what fits is taken
      {kType, "x", false, "Bréva"},
      {kBackspace, "", true, "Brév"},
      {kBackspace, "", true, "Bré"},
      {kBackspace, "", true, "Br"}, // a two-byte character goes in one
      {kType, "\n\t", false, "Br"},   // control characters are dropped
      {kType, "a\nb", true, "Brab"},
      {kBackspace, "", true, "Bra"},
      {kBackspace, "", true, "Br"},
      {kBackspace, "", true, "B"},
      {kBackspace, "", true, ""},
      {kBackspace, "", false, ""},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << (s.op == kType ? "type " : "backspace ") << s.typed);
    changes.clear();
    const bool changed = s.op == kType ? f->Type(s.typed) : f->Backspace();
    EXPECT_EQ(changed, s.changes);
    EXPECT_EQ(f->GetText(), s.text);
    // A step that changes the text notifies once, with the whole new text; a refused one notifies
    // nobody.
    EXPECT_EQ(changes, s.changes ? std::vector<std::string>{s.text} : std::vector<std::string>{});
  }
  f->SetText("Quentaro");
  EXPECT_EQ(f->GetText(), "Quent");
}

TEST_F(InputFieldTest, EndEditReportsTheTextOnlyWhileInteractive) {
  InputField* f = MakeField("inputName", {0, 0}, {100, 30});
  f->SetText("Driver");
  EXPECT_TRUE(f->EndEdit());
  EXPECT_EQ(ended, std::vector<std::string>{"Driver"});

  f->interactable = false;
  EXPECT_FALSE(f->Type("s"));
  EXPECT_FALSE(f->Backspace());
  EXPECT_FALSE(f->EndEdit());
  f->interactable = true;
  // Interactable is on again here, so only the inactive object can cause the refusal.
  f->GetObject().SetActive(false);
  EXPECT_FALSE(f->EndEdit());
  EXPECT_EQ(f->GetText(), "Driver");
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, TheKeyboardGoesToTheClickedFieldUntilThePointerPressesElsewhere) {
  InputField* name = MakeField("inputName", {100, 100}, {300, 130});
  InputField* age = MakeField("inputAge", {100, 200}, {300, 230});
  name->placeholder = "Your name";
  Text* shown = Make("Text", &name->GetObject())->AddComponent<Text>();
  name->textDisplay = shown;

  Input().TypeText("lost"); // nobody has the keyboard yet
  Input().Tap({150, 110});
  Input().TypeText("Anx");
  // Events queued in one frame keep their order: "Anx" loses its x, then "na" makes "Anna".
  Input().Backspace();
  Input().TypeText("na");
  Step();
  EXPECT_TRUE(name->IsFocused());
  EXPECT_EQ(name->GetText(), "Anna");
  EXPECT_EQ(shown->text, "Anna");
  EXPECT_TRUE(ended.empty());

  // Clicking the other field ends this edit and moves the keyboard over; Enter ends that one.
  Input().Tap({150, 210});
  Input().TypeText("21");
  Input().Submit();
  Step();
  EXPECT_EQ(ended, (std::vector<std::string>{"Anna", "21"}));
  EXPECT_FALSE(name->IsFocused());
  EXPECT_FALSE(age->IsFocused());

  // A press on empty screen ends the edit too.
  Input().Tap({150, 110});
  Input().Backspace();
  Input().Backspace();
  Input().Backspace();
  // The fourth Backspace empties "Anna", so the tap outside both fields reports an empty string
  // and the display falls back to the placeholder.
  Input().Backspace();
  Input().Tap({900, 600});
  Input().TypeText("lost");
  Step();
  EXPECT_EQ(ended.back(), "");
  EXPECT_EQ(shown->text, "Your name");
  EXPECT_EQ(name->GetText(), "");
}

} // namespace
} // namespace ui
