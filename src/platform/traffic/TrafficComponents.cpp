/*
 * Enters four component classes in the engine's one shared type registry, each under a string
 * equal to its class name without the namespace.
 */
#include "platform/traffic/TrafficComponents.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/traffic/City.h"
#include "platform/traffic/CityView.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSimulation.h"

namespace traffic {

void RegisterTrafficComponents() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<City>("City");
  r.Register<CityView>("CityView");
  r.Register<TrafficSimulation>("TrafficSimulation");
  r.Register<TrafficCar>("TrafficCar");
}

} // namespace traffic
