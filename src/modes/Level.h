#pragma once
// One taxi level: how many passengers are served one after another, and the radii around the
// car within which pick-up and drop-off points are preferred. `passengers` is rebuilt when the
// level starts.

#include <vector>

#include "modes/Passenger.h"
#include "platform/engine/TypeBuilder.h"

class Level {
public:
  int totalPassengers = 1;
  float pickDist = 100.0f;
  float dropDist = 150.0f;
  std::vector<Passenger> passengers;

  static void Describe(engine::TypeBuilder<Level>& t) {
    t.Field("totalPassengers", &Level::totalPassengers)
        .Field("pickDist", &Level::pickDist)
        .Field("dropDist", &Level::dropDist)
        .Field("passengers", &Level::passengers);
  }
};
