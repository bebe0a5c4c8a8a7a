/*
 * Turns the time a car spends in a pick-up or drop-off trigger into progress and tells the taxi
 * controller when it is full. Each physics step in a zone reaches OnTriggerStayed, which either
 * adds progress through Fill or, once full, ends the stop through ParkPicked or ParkDrop. Both
 * kinds of zone share fillAmount, so finishing or abandoning a stop sets it back to zero.
 */
#include "modes/CarTaxiCtrl.h"

#include "modes/TaxiMissionController.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace {
constexpr float kFillRate = 2.0f; // per second: full after half a second in the zone
} // namespace

void CarTaxiCtrl::OnStarted() { Init(); }

void CarTaxiCtrl::Init() {
  fillAmount = 0.0f;
  if (TaxiMissionController* taxi = TaxiMissionController::ins()) {
    parkImg = taxi->imgParking;
    imgParkFill = taxi->imgParkFill;
  }
}

void CarTaxiCtrl::OnTriggerStayed(physics::Collider& other) {
  engine::Object& zone = other.GetObject();
  if (zone.CompareTag("Pick") && !pickPark) {
    // Tested before Fill, so the full indicator is set one step before the stop ends.
    if (fillAmount >= 1.0f) {
      pickPark = true;
      ParkPicked(other);
      return;
    }
  } else if (zone.CompareTag("Drop") && !dropPark) {
    if (fillAmount >= 1.0f) {
      dropPark = true;
      ParkDrop(other);
      return;
    }
  } else {
    return;
  }
  Fill();
}

void CarTaxiCtrl::Fill() {
  if (engine::Object* img = parkImg.Get()) img->SetActive(true);
  // With a physics step of 0.02 s each call adds 0.04, so about 25 steps fill the indicator.
  fillAmount += kFillRate * static_cast<float>(engine::Time::FixedDeltaTime());
  if (ui::Image* fill = imgParkFill.Get()) fill->SetFillAmount(fillAmount);
}

void CarTaxiCtrl::OnTriggerLeft(physics::Collider& other) {
  const engine::Object& zone = other.GetObject();
  if ((zone.CompareTag("Pick") && !pickPark) || (zone.CompareTag("Drop") && !dropPark)) {
    fillAmount = 0.0f;
    if (engine::Object* img = parkImg.Get()) img->SetActive(false);
  }
}

void CarTaxiCtrl::ParkPicked(physics::Collider& volume) {
  volume.GetObject().SetActive(false);
  if (engine::Object* img = parkImg.Get()) img->SetActive(false);
  pickPark = false;
  // Cleared before the controller is told, so PassengerPick runs with this component already set
  // for the next stop.
  fillAmount = 0.0f;
  if (TaxiMissionController* taxi = TaxiMissionController::ins()) taxi->PassengerPick();
}

void CarTaxiCtrl::ParkDrop(physics::Collider& volume) {
  volume.GetObject().SetActive(false);
  if (engine::Object* img = parkImg.Get()) img->SetActive(false);
  dropPark = false;
  fillAmount = 0.0f;
  if (TaxiMissionController* taxi = TaxiMissionController::ins()) taxi->PassengerDrop();
}

void CarTaxiCtrl::Describe(engine::TypeBuilder<CarTaxiCtrl>& t) {
  t.Field("parkImg", &CarTaxiCtrl::parkImg)
      .Field("imgParkFill", &CarTaxiCtrl::imgParkFill)
      .Field("fillAmount", &CarTaxiCtrl::fillAmount)
      .Field("pickPark", &CarTaxiCtrl::pickPark)
      .Field("dropPark", &CarTaxiCtrl::dropPark)
      .Field("passengerSitPos", &CarTaxiCtrl::passengerSitPos);
}
