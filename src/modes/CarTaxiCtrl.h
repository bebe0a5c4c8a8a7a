#pragma once
// The taxi component of every drivable car: decides when the car counts as parked in a taxi
// zone (a trigger tagged "Pick" or "Drop"). The car must stay inside until the progress
// indicator fills, half a second of game time; the next physics step reports the stop to the
// taxi controller and hides the zone. Leaving the zone before that starts the stop again from
// zero. There is no speed condition. The car also carries the passenger's seat.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}
namespace ui {
class Image;
}

class CarTaxiCtrl : public engine::Component {
public:
  engine::Ref<engine::Object> parkImg;
  engine::Ref<ui::Image> imgParkFill;
  // Progress of the current stop, 0 to 1 (it fills at 2 per second).
  float fillAmount = 0.0f;
  bool pickPark = false;
  bool dropPark = false;
  // Where the passenger sits in this car; may be empty (the passenger then vanishes).
  engine::Ref<engine::Object> passengerSitPos;

  void OnStarted() override;
  void OnTriggerStayed(physics::Collider& other) override;
  void OnTriggerLeft(physics::Collider& other) override;

  void Init();
  void ParkPicked(physics::Collider& volume);
  void ParkDrop(physics::Collider& volume);

  static void Describe(engine::TypeBuilder<CarTaxiCtrl>& t);

private:
  void Fill();
};
