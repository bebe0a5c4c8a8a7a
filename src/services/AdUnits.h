#pragma once
// The ad settings of the ads manager, all scene data: the three ad-unit identifiers, the delays
// before the next interstitial and rewarded ad are requested after one closes, whether the ads
// manager writes its messages to the log, and whether every request uses the network's test
// units instead.

#include <string>

#include "platform/engine/TypeBuilder.h"

struct AdUnits {
  std::string bannerId;
  std::string intId;
  std::string rewardId;
  float intReloadTime = 0.0f;
  float rewardReloadTime = 0.0f;
  bool debugging = false;
  bool testAds = false;

  static void Describe(engine::TypeBuilder<AdUnits>& t);
};
