/*
 * Edits a UTF-8 string by whole characters and mirrors it to an optional Text. Typing, deleting
 * and setting all pass through Store, which applies the limit, skips unchanged text and refreshes
 * the display. The callers raise onValueChanged only after Store returns, so handlers find the
 * display already up to date. Keyboard focus is held by UiInput, not by the field.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

namespace ui {
namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so the top two bits alone
// tell them apart.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CharacterCount(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if (!IsContinuationByte(c)) ++n;
  return n;
}

// Byte length of the first `count` characters of `s`.
std::size_t BytesOfCharacters(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  // Stops at the first byte of the character after the last wanted one, so no character is split:
  // a 1-byte, a 2-byte and a 1-byte character with count 2 give 3. A shorter string gives its full
  // size.
  for (std::size_t seen = 0; i < s.size(); ++i) {
    if (!IsContinuationByte(s[i])) {
      if (seen == count) break;
      ++seen;
    }
  }
  return i;
}

std::string WithoutControlCharacters(std::string_view s) {
  std::string out;
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, which keeps multi-byte characters whole.
    if (b >= 0x20 && b != 0x7f) out.push_back(c);
  }
  return out;
}

} // namespace

bool InputField::Store(std::string text) {
  // The byte count never exceeds the current size, so resize can only shorten the text.
  if (characterLimit > 0) text.resize(BytesOfCharacters(text, static_cast<std::size_t>(characterLimit)));
  if (text == text_) return false;
  text_ = std::move(text);
  Show();
  return true;
}

void InputField::SetText(std::string text) {
  if (Store(std::move(text))) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) { Store(std::move(text)); }

bool InputField::Type(std::string_view characters) {
  if (!IsInteractive()) return false;
  const std::string typed = WithoutControlCharacters(characters);
  if (typed.empty()) return false;
  std::string text = text_ + typed;
  // With limit 5, "abc" stored and "defg" typed, room is 2 and the text becomes "abcde". With no
  // room left the text is unchanged, and Store returns false.
  if (characterLimit > 0 && CharacterCount(text) > static_cast<std::size_t>(characterLimit)) {
    // Only what fits is taken; the text already there is never cut.
    const std::size_t room = static_cast<std::size_t>(characterLimit) - std::min(CharacterCount(text_), static_cast<std::size_t>(characterLimit));
    text = text_ + typed.substr(0, BytesOfCharacters(typed, room));
  }
  if (!Store(std::move(text))) return false;
  onValueChanged.Invoke(text_);
  return true;
}

bool InputField::Backspace() {
  if (!IsInteractive() || text_.empty()) return false;
  // Steps back from the last byte to the first byte of its character, so a 3-byte character goes
  // in one press.
  std::size_t end = text_.size() - 1;
  while (end > 0 && IsContinuationByte(text_[end])) --end;
  Store(text_.substr(0, end));
  onValueChanged.Invoke(text_);
  return true;
}

bool InputField::EndEdit() {
  if (!IsInteractive()) return false;
  // Focus is released before the handlers run, so one that calls Focus again does not have it
  // undone here.
  if (UiInput* input = UiInput::Find(GetEngine())) input->DropFocus(this);
  onEndEdit.Invoke(text_);
  return true;
}

void InputField::Focus() {
  if (!IsInteractive()) return;
  UiInput::Of(GetEngine()).Focus(this);
}

bool InputField::IsFocused() const {
  const UiInput* input = UiInput::Find(GetEngine());
  return input && input->Focused() == this;
}

void InputField::OnEnabled() { Show(); }

void InputField::OnDisabled() {
  Control::OnDisabled();
  // Hidden mid-edit: the keyboard goes nowhere; the edit is simply dropped.
  if (UiInput* input = UiInput::Find(GetEngine())) input->DropFocus(this);
}

void InputField::OnPointerClick(const PointerEvent&) { Focus(); }

void InputField::Show() {
  if (Text* display = textDisplay.Get()) display->text = ShownText();
}

void InputField::Describe(engine::TypeBuilder<InputField>& t) {
  DescribeControl(t);
  t.Field("text", &InputField::text_)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("placeholder", &InputField::placeholder)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Field("textDisplay", &InputField::textDisplay);
  t.Method("SetText", &InputField::SetText);
}

} // namespace ui
