#pragma once
// Registers the city and traffic components with the scene loader: City, CityView,
// TrafficSimulation, TrafficCar. Safe to call more than once.

namespace traffic {

void RegisterTrafficComponents();

} // namespace traffic
