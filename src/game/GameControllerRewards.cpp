// GameController: in-game video rewards (coins again, refuel, repair, the vehicle
// offer).

#include "game/GameController.h"

#include <functional>
#include <string>

#include "garage/Modification.h"
#include "game/CarController.h"
#include "game/DirectionArrow.h"
#include "game/GameControllerInternals.h"
#include "platform/device/Browser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/traffic/TrafficSimulation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/GlobalValue.h"
#include "progress/PlayerData.h"
#include "services/AdsManager.h"

using namespace game_controller_internal;

namespace {

void ShowLoadError(AdsManager& ads) {
  if (engine::Object* panel = ads.AdloadError.Get()) panel->SetActive(true);
}

// A callback that runs `fn` on this controller if it is still there when the video is done.
std::function<void()> OnController(GameController* g, void (GameController::*fn)()) {
  engine::Ref<GameController> self = g;
  return [self, fn] {
    if (GameController* c = self.Get()) (c->*fn)();
  };
}

} // namespace

// Plays a rewarded video and pays through OnRewardedVideoCompleted. The kind is stored before the
// ad starts because the callback takes no arguments and reads it from watchVideoType.
void GameController::WatchVideo(bool watchAgain) {
  watchVideoType = watchAgain ? WatchVideoType::WatchAgain : WatchVideoType::Other;
  AdsManager* ads = AdsManager::Ins();
  if (ads->IsRewardAdLoaded()) ads->ShowRewardAd(OnController(this, &GameController::OnRewardedVideoCompleted));
  else ShowLoadError(*ads);
}

void GameController::OnRewardedVideoCompleted() {
  switch (watchVideoType) {
  case WatchVideoType::WatchAgain:
    // Only the extra 50 is paid here, as the win has already paid the rest: a roll of 200 leaves
    // thisMissionScore at 220, and this makes it 270.
    thisMissionScore += 50;
    progress::PlayerData::AddCurrency(50);
    SetText(missionScore_txt_up, std::to_string(thisMissionScore));
    break;
  case WatchVideoType::Other:
    // Pays the whole mission score on top of what the win paid, so a score of 220 brings 440 in
    // total; thisMissionScore itself stays the same.
    progress::PlayerData::AddCurrency(thisMissionScore);
    SetText(missionScore_txt_up, std::to_string(thisMissionScore));
    break;
  case WatchVideoType::FuelRefill:
    FuelRefill();
    break;
  case WatchVideoType::Repair:
    break;
  }
}

// Falls back to an interstitial when no rewarded video is loaded, and either one ends in
// FuelRefill. The error panel shows only when neither is ready.
void GameController::WatchVideoToRefill() {
  watchVideoType = WatchVideoType::FuelRefill;
  AdsManager* ads = AdsManager::Ins();
  if (ads->IsRewardAdLoaded()) ads->ShowRewardAd(OnController(this, &GameController::FuelRefill));
  else if (ads->IsIntAdLoaded()) ads->ShowInterstitialAd(OnController(this, &GameController::FuelRefill));
  else ShowLoadError(*ads);
}

// Fills the tank before starting the engine. The steps after the car block run even without a car,
// so the fuel panel closes and game time runs at normal speed in either case.
void GameController::FuelRefill() {
  if (vehicle::VehicleController* car = vehicleController.Get()) {
    car->SetFuelLevel(car->TankCapacity());
    car->SetFuelConsumption(true);
    car->StartEngine();
  }
  isRefilling = false;
  engine::Time::SetTimeScale(1);
  Show(canvasFuel, false);
  Show(mobileControls, true);
}

void GameController::WatchVideoToRepair() {
  // A car that needs no repair costs the player no video.
  if (vehicleController && vehicleController->Repaired()) return;
  watchVideoType = WatchVideoType::Repair;
  AdsManager* ads = AdsManager::Ins();
  if (ads->IsRewardAdLoaded()) ads->ShowRewardAd(OnController(this, &GameController::RepairVehicle));
  else ShowLoadError(*ads);
}

void GameController::RepairVehicle() {
  if (vehicle::VehicleController* car = vehicleController.Get()) car->Repair();
}

// Offers the first vehicle not yet owned, in table order from entry 1; entry 0 is never offered.
// When all are owned, the panel is left as it is. ScheduleUnlockOffer calls this three seconds
// after enough completed missions.
void GameController::ShowUnlockOffer() {
  for (std::size_t i = 1; i < offers.size(); ++i) {
    Modification* m = offers[i].obj.Get();
    if (!m) continue; // an offer without its vehicle cannot be given
    // A stored value above 0 marks the vehicle as owned; VehicleUnlockedWatchVideo writes the 1.
    if (engine::Prefs::GetInt(m->customization.PrefKey, 0) > 0) continue;
    // Kept for VehicleUnlockedWatchVideo, which uses the same index into both offers and Cars.
    unlockCarIndex = static_cast<int>(i);
    Show(pnlOffer, true);
    if (ui::Image* picture = imgOfferObj.Get()) {
      picture->sprite = offers[i].img;
      picture->SetNativeSize();
    }
    return;
  }
}

// Nothing is marked as owned, so the next scheduled offer comes up with the same vehicle again.
void GameController::OfferCheckLater() { Show(pnlOffer, false); }

void GameController::OfferUnlockWatchAd() {
  AdsManager* ads = AdsManager::Ins();
  if (ads->IsRewardAdLoaded()) ads->ShowRewardAd(OnController(this, &GameController::VehicleUnlockedWatchVideo));
  else ShowLoadError(*ads);
}

// Gives the offered vehicle and swaps it in at once: the choice is stored, the old car is replaced
// by a copy of the new one in the same place, and whatever followed the old car is pointed at the
// new one.
void GameController::VehicleUnlockedWatchVideo() {
  Show(pnlOffer, false);
  // An offer for a number the scene has no car for (content out of step) changes nothing.
  if (unlockCarIndex < 0 || unlockCarIndex >= static_cast<int>(Cars.size()) || !Cars[unlockCarIndex] ||
      unlockCarIndex >= static_cast<int>(offers.size()) || !offers[unlockCarIndex].obj) {
    engine::Log::Error("Vehicle is missing!");
    return;
  }
  progress::GlobalValue::SetSelectedVehicle(unlockCarIndex);
  playerindex = progress::GlobalValue::SelectedVehicle();
  engine::Prefs::SetInt(offers[playerindex].obj->customization.PrefKey, 1);

  // Without a current car the new one appears at the origin, unrotated. Otherwise the pose must be
  // read before the old car is destroyed below.
  glm::vec3 pos{0.0f};
  glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
  if (engine::Object* old = currentPlayer.Get()) {
    pos = old->GetTransform().Position();
    rot = old->GetTransform().Rotation();
    // The old car's trip goes into the stored total now, before the new car reads it.
    if (CarController* car = old->GetComponent<CarController>()) car->CalculateTotalDistance();
    GetEngine().Destroy(old);
  }
  engine::Object* car = GetEngine().Copy(*Cars[playerindex], pos, rot);
  // These three references belong together: mission setup, refuelling, repair and moving the car
  // go through them, so they must all name the new car.
  currentPlayer = car;
  vehicleController = car->GetComponent<vehicle::VehicleController>();
  _carController = car->GetComponent<CarController>();
  if (vehicleController) {
    vehicleController->StartEngine();
    vehicleController->SetFuelConsumption(fuelConsumption);
  }
  car->SetActive(true);
  car->GetTransform().SetPositionAndRotation(pos, rot);
  // The arrow, traffic and camera hold their own reference to the player's car and would otherwise
  // keep the destroyed one. Each is optional in a scene.
  if (dirArrow) {
    dirArrow->source = currentPlayer;
    dirArrow->arrowDistFrom = currentPlayer;
  }
  if (trafficComponent) trafficComponent->SetPlayer(car);
  if (vehicleCamera) vehicleCamera->SetTarget(car);
}

void GameController::OpenURL(std::string URL) { device::Browser::Open(URL); }
