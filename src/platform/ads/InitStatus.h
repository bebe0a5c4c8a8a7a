#pragma once
// What the ad network reports when its initialisation has completed.

#include <string>

namespace ads {

struct InitStatus {
  bool ready = false;
  std::string description;
};

} // namespace ads
