/*
 * Shows the consent question over the game and hands the player's answer to one callback. Open
 * builds a dimmed backdrop, a panel with the message and two buttons, and keeps the callback in
 * the dialog. Both buttons end in Choose, which closes the dialog and then reports. The stored
 * callback doubles as the "still open" mark: once it is empty, further choices do nothing.
 */
#include "platform/ads/ConsentDialog.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/MenuNavigation.h"
#include "platform/ui/Text.h"

namespace ads {
namespace {

// Puts the new object in the parent's scene, so the whole dialog is kept across scene loads along
// with its root.
engine::Object* Child(engine::Object& parent, const std::string& name) {
  engine::Object* o = parent.GetEngine().CreateObject(name, parent.GetScene());
  o->GetTransform().SetParent(&parent.GetTransform(), false);
  return o;
}

// left and right are fractions of the parent's width. The dialog passes 0.08 to 0.45 and 0.55 to
// 0.92, which leaves a tenth of the panel between the buttons; their top at 0.3 stays below the
// message, which starts at 0.4.
ui::Button* AddButton(engine::Object& parent, const std::string& name, const std::string& label, float left, float right) {
  engine::Object* o = Child(parent, name);
  auto* image = o->AddComponent<ui::Image>();
  image->anchorMin = {left, 0.1f};
  image->anchorMax = {right, 0.3f};
  image->color = {0.2f, 0.45f, 0.85f, 1.0f};
  auto* button = o->AddComponent<ui::Button>();
  auto* text = Child(*o, "Label")->AddComponent<ui::Text>();
  text->text = label;
  text->fontSize = 28;
  text->alignment = ui::TextAlignment::Center;
  // The label covers the button, so it must not catch the pointer in its place.
  text->raycastTarget = false;
  return button;
}

} // namespace

// The callback must not be empty, because Choose takes an empty one to mean that the question has
// been answered. Open does not look for a dialog already showing; ConsentPrompt::Show checks that
// first.
ConsentDialog* ConsentDialog::Open(std::function<void(bool)> answered) {
  engine::Engine& engine = engine::Engine::Current();
  engine::Object* root = engine.CreateObject("ConsentDialog");
  root->KeepAcrossScenes();
  auto* backdrop = root->AddComponent<ui::Image>();
  backdrop->color = {0.0f, 0.0f, 0.0f, 0.75f};
  auto* panel = Child(*root, "Panel")->AddComponent<ui::Image>();
  panel->anchorMin = {0.15f, 0.15f};
  panel->anchorMax = {0.85f, 0.85f};
  panel->color = {0.97f, 0.97f, 0.97f, 1.0f};
  engine::Object& panelObject = panel->GetObject();

  ConsentDialog* dialog = root->AddComponent<ConsentDialog>();
  dialog->answered_ = std::move(answered);
  auto* message = Child(panelObject, "Message")->AddComponent<ui::Text>();
  message->anchorMin = {0.08f, 0.4f};
  message->anchorMax = {0.92f, 0.92f};
  message->fontSize = 24;
  message->color = {0.1f, 0.1f, 0.1f, 1.0f};
  message->text =
      "Citydrive shows ads to stay free. With your consent, our ad partners may use data from this device "
      "to choose ads that suit you. You can play either way.";
  dialog->txtMessage = message;

  // The listeners go through a Ref, so a press that comes after the dialog has gone finds nothing
  // to call.
  engine::Ref<ConsentDialog> self(dialog);
  ui::Button* yes = AddButton(panelObject, "Consent", "Consent", 0.55f, 0.92f);
  yes->onClick.AddListener([self] { if (ConsentDialog* d = self.Get()) d->Choose(true); });
  ui::Button* no = AddButton(panelObject, "Decline", "Do not consent", 0.08f, 0.45f);
  no->onClick.AddListener([self] { if (ConsentDialog* d = self.Get()) d->Choose(false); });
  dialog->btnConsent = yes;
  dialog->btnDecline = no;
  // Keyboard and gamepad players answer it too.
  auto* navigation = root->AddComponent<ui::MenuNavigation>();
  // Selection starts on the consent button. No back button is set here, so leaving takes one of
  // the two answers.
  navigation->firstSelected = yes;
  showing_ = dialog;
  return dialog;
}

void ConsentDialog::Choose(bool consented) {
  if (!answered_) return;
  std::function<void(bool)> answered = std::move(answered_);
  // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly for the
  // check above.
  answered_ = nullptr;
  if (showing_.Get() == this) showing_.Reset();
  GetEngine().Destroy(&GetObject());
  // Runs from the local copy and comes last, when showing_ no longer refers to this dialog, so the
  // callback may open another one.
  answered(consented);
}

void ConsentDialog::Describe(engine::TypeBuilder<ConsentDialog>& t) {
  t.Field("txtMessage", &ConsentDialog::txtMessage)
      .Field("btnConsent", &ConsentDialog::btnConsent)
      .Field("btnDecline", &ConsentDialog::btnDecline);
}

} // namespace ads
