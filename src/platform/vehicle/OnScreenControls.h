#pragma once
// Sits on the root of the on-screen driving controls and shows the ones of the chosen mobile
// input style (VehicleSettings): `buttonsStyle` objects with the buttons style, `wheelStyle`
// with the steering wheel, `tiltStyle` with tilt. An object listed under several styles shows
// with each of them; one listed under none (the pedals, say) is left alone. Follows a change
// of style within a frame, while the controls are shown.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/vehicle/InputStyle.h"

namespace vehicle {

class OnScreenControls : public engine::Component {
public:
  std::vector<engine::Ref<engine::Object>> buttonsStyle;
  std::vector<engine::Ref<engine::Object>> wheelStyle;
  std::vector<engine::Ref<engine::Object>> tiltStyle;

  void OnEnabled() override { Apply(); }
  void OnStarted() override { Apply(); }
  void OnFrame() override;

  static void Describe(engine::TypeBuilder<OnScreenControls>& t);

private:
  void Apply();

  MobileInputStyle shown_ = MobileInputStyle::Buttons;
};

} // namespace vehicle
