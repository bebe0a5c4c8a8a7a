#pragma once
// What a rewarded ad pays out, as the ad network configures it for the unit.

#include <string>

namespace ads {

struct Reward {
  std::string type;
  double amount = 0;
};

} // namespace ads
