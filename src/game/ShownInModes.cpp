/*
 * Checks the running mode whenever its object is enabled, and hands over to the next object if the
 * mode is switched off.
 */
#include "game/ShownInModes.h"

#include "game/ModeHandler.h"
#include "platform/engine/Object.h"

bool ShownInModes::ShownIn(Mode mode) const {
  switch (mode) {
  case Mode::Free: return free;
  case Mode::Traffic: return traffic;
  case Mode::Parking: return parking;
  }
  // A value outside the three modes counts as shown.
  return true;
}

void ShownInModes::OnEnabled() {
  if (ShownIn(ModeHandler::mode)) return;
  GetObject().SetActive(false);
  // If the next object carries this component too, it makes its own check.
  if (engine::Object* next = instead.Get()) next->SetActive(true);
}

void ShownInModes::Describe(engine::TypeBuilder<ShownInModes>& t) {
  t.Field("free", &ShownInModes::free)
      .Field("traffic", &ShownInModes::traffic)
      .Field("parking", &ShownInModes::parking)
      .Field("instead", &ShownInModes::instead);
}
