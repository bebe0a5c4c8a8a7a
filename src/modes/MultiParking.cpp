/*
 * Adds up the time a tagged collider spends in the zone and, once it reaches the delay, alerts the
 * parking controller and fires its event.
 */
#include "modes/MultiParking.h"

#include "modes/ParkingMissionController.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"

void MultiParking::OnTriggerStayed(physics::Collider& other) {
  if (!other.GetObject().CompareTag(tagToCompare)) return;
  parkTimeCount += static_cast<float>(engine::Time::FixedDeltaTime());
  // At 0.02 s a step, a delay of 2 takes about 100 steps, however many visits they are spread
  // over.
  if (parkTimeCount >= delay) {
    if (ParkingMissionController* parking = ParkingMissionController::ins()) parking->MultiParkMsg();
    OnPlayerPark.Invoke();
  }
}

void MultiParking::Describe(engine::TypeBuilder<MultiParking>& t) {
  t.Field("tagToCompare", &MultiParking::tagToCompare)
      .Field("OnPlayerPark", &MultiParking::OnPlayerPark)
      .Field("delay", &MultiParking::delay)
      .Field("parkTimeCount", &MultiParking::parkTimeCount);
}
