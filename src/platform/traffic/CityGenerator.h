#pragma once
// Makes a city from a seed: a road grid with blocks of varied sizes, buildings on lots inside
// the blocks, a few open blocks (a drift pad, a car park, a stunt park with ramps) and a spawn
// on a lane near the centre. The same options give the same city, value for value.

#include <cstdint>

#include "platform/traffic/CityLayout.h"

namespace traffic {

class CityGenerator {
public:
  struct Options {
    std::uint64_t seed = 1;
    int blocksX = 8;
    int blocksZ = 8;
    float minBlock = 48; // kerb-to-kerb size range of a block
    float maxBlock = 76;
    float roadWidth = 12;
    float laneWidth = 3.5f;
    float sidewalk = 3;
    float speedLimitKmh = 50;
    float minHeight = 8; // building heights
    float maxHeight = 60;
    int rampCount = 3; // in the stunt park
  };

  static CityLayout Generate(const Options& options);
};

} // namespace traffic
