#pragma once
// A one-line text entry. Keyboard input reaches the focused field through UiInput (a click on
// the field focuses it; a press anywhere else, or Enter, ends the edit); scripted play calls
// Type, Backspace and EndEdit directly. All three act only while the field is interactive.
//
// characterLimit counts characters (UTF-8 code points), not bytes; 0 means no limit. Control
// characters typed (new lines, tabs) are dropped.

#include <string>
#include <string_view>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Control.h"

namespace ui {

class Text;

class InputField : public Control {
public:
  int characterLimit = 0;
  // Shown while the text is empty.
  std::string placeholder;
  engine::Event<std::string> onValueChanged;
  engine::Event<std::string> onEndEdit;
  // Where the field shows its text (or placeholder); optional.
  engine::Ref<ui::Text> textDisplay;

  const std::string& GetText() const { return text_; }
  // Cut to characterLimit; raises onValueChanged when the text changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  // The text, or the placeholder when the text is empty.
  const std::string& ShownText() const { return text_.empty() ? placeholder : text_; }

  // Appends what fits under the limit; true when the text changed.
  bool Type(std::string_view characters);
  // Removes the last character; true when there was one.
  bool Backspace();
  // Raises onEndEdit with the text and gives up the focus; false (nothing raised) when the
  // field is not interactive.
  bool EndEdit();

  // Takes the keyboard (interactive fields only); a field that had it ends its edit.
  void Focus();
  bool IsFocused() const;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnPointerClick(const PointerEvent& e) override;

  static void Describe(engine::TypeBuilder<InputField>& t);

private:
  // Stores the text cut to the limit; true when it changed.
  bool Store(std::string text);
  void Show();

  std::string text_;
};

} // namespace ui
