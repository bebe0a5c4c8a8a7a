#pragma once
// The city and its traffic draw from a generator of their own: the same seed gives the same city
// and the same traffic whatever else in the game draws from the engine's generator meanwhile.

#include "platform/engine/RandomStream.h"

namespace traffic {

using CityRandom = engine::RandomStream;

} // namespace traffic
