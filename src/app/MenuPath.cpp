/*
 * Walks from the first scene to the driving scene by looking at the screen afresh on each Step: it
 * deals with the first obstacle it finds and returns. Only the press of the play button is
 * remembered between calls, so a tap that could not be made is tried again on a later Step.
 */
#include "app/MenuPath.h"

#include <ostream>

#include "app/PlayerTap.h"
#include "app/ScriptTarget.h"
#include "game/GameController.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/ConsentDialog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"

const char* MenuPath::PlayButton(Mode mode) {
  switch (mode) {
  case Mode::Traffic: return "btnPlayTraffic";
  case Mode::Parking: return "btnPlayParking";
  case Mode::Free: break;
  }
  return "btnPlayFree";
}

MenuPath::MenuPath(engine::Engine& engine, std::ostream& out, Mode mode) : engine_(engine), out_(out), mode_(mode) {}

void MenuPath::Print(const std::string& line) { out_ << "autoplay menu: " << line << '\n'; }

bool MenuPath::Shown(const std::string& path) const {
  std::string why;
  return ScriptTarget::Shown(engine_, path, why) != nullptr;
}

bool MenuPath::Tap(const std::string& path) {
  std::string why;
  return PlayerTap::Tap(engine_, path, why); // hidden, locked or covered: not now
}

MenuPath::Outcome MenuPath::Step() {
  if (GameController* gc = GameController::ins(); gc && gc->vehicleController) return Outcome::InGame;
  if (ads::AdOverlay::Showing()) return Outcome::Walking; // ads end by themselves
  if (ads::ConsentDialog* consent = ads::ConsentDialog::Showing()) {
    // Tapped by its own path, so the consent button passes the same checks as the others.
    if (ui::Button* yes = consent->btnConsent.Get(); yes && Tap(yes->GetObject().Path())) Print("gave ad consent");
    return Outcome::Walking;
  }
  if (Shown("btnAccept")) {
    if (Tap("btnAccept")) Print("accepted the privacy policy");
    return Outcome::Walking;
  }
  // An open panel ends the step even when its tap failed, so the play button is not tried behind
  // it.
  if (Shown("userProfile")) {
    if (Tap("btnCloseProfile")) Print("closed the profile");
    return Outcome::Walking;
  }
  const char* play = PlayButton(mode_);
  // played_ is set only after a tap went through: a covered button is retried, a pressed one is
  // not pressed twice.
  if (!played_ && Shown(play) && Tap(play)) {
    played_ = true;
    Print(std::string("pressed ") + play);
  }
  return Outcome::Walking;
}
