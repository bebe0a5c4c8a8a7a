/*
 * Ties six component classes to the names under which the type registry knows them.
 */
#include "modes/ModesComponents.h"

#include "modes/CarTaxiCtrl.h"
#include "modes/Fader.h"
#include "modes/MultiParking.h"
#include "modes/ParkingMissionController.h"
#include "modes/PassengerNPC.h"
#include "modes/TaxiMissionController.h"
#include "platform/engine/TypeRegistry.h"

// Has to run before a scene using these names is loaded, since the registry is where they are
// entered.
void RegisterModesComponents() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<TaxiMissionController>("TaxiMissionController");
  r.Register<CarTaxiCtrl>("CarTaxiCtrl");
  r.Register<PassengerNPC>("PassengerNPC");
  r.Register<Fader>("Fader");
  r.Register<ParkingMissionController>("ParkingMissionController");
  r.Register<MultiParking>("MultiParking");
}
