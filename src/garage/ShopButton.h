#pragma once
// A part button of the garage, copied by the parts shop once per catalog entry: its lock and
// selection marks, its icon, and its click reported to the garage controller with the entry's
// catalog index and the kind of part.

#include "garage/ShopButtonType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class ShopCtrl;

class ShopButton : public engine::Component {
public:
  ShopButtonType shopButtonType = ShopButtonType::Color;
  engine::Ref<engine::Object> locked;
  engine::Ref<engine::Object> selected;
  engine::Ref<ui::Image> imgIcon;
  engine::Ref<ui::Button> btnShop;
  engine::Ref<ShopCtrl> shopCtrl;

  int ButtonId() const { return buttonId_; }
  void SetButtonId(int id) { buttonId_ = id; }

  static void Describe(engine::TypeBuilder<ShopButton>& t);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void ButtonClick();

private:
  int buttonId_ = 0;
  engine::ListenerId clickListener_{};
  bool listening_ = false;
};
