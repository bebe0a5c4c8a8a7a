/*
 * Connects a part button to the garage controller above it in the scene. Creation finds the
 * controller and the button, and enabling and disabling add and remove the click listener.
 */
#include "garage/ShopButton.h"

#include "garage/ShopCtrl.h"

void ShopButton::Describe(engine::TypeBuilder<ShopButton>& t) {
  t.Field("shopButtonType", &ShopButton::shopButtonType)
      .Field("locked", &ShopButton::locked)
      .Field("selected", &ShopButton::selected)
      .Field("imgIcon", &ShopButton::imgIcon);
  t.Method("ButtonClick", &ShopButton::ButtonClick);
}

void ShopButton::OnCreated() {
  if (engine::Object* parent = GetObject().Parent()) shopCtrl = parent->GetComponentInParent<ShopCtrl>();
  btnShop = GetComponent<ui::Button>();
}

void ShopButton::OnEnabled() {
  if (!btnShop || listening_) return;
  // The listener holds a Ref and looks it up at each click, so a destroyed component is skipped.
  engine::Ref<ShopButton> self = this;
  clickListener_ = btnShop->onClick.AddListener([self] {
    if (ShopButton* b = self.Get()) b->ButtonClick();
  });
  // This flag prevents a second listener, which would report one click twice.
  listening_ = true;
}

void ShopButton::OnDisabled() {
  if (btnShop && listening_) btnShop->onClick.RemoveListener(clickListener_);
  listening_ = false;
}

void ShopButton::ButtonClick() {
  if (ShopCtrl* shop = shopCtrl.Get()) shop->ShopButtonClicked(buttonId_, shopButtonType);
}
