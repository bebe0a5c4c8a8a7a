#pragma once
// How the local ad network behaves: its latencies, how often it fills, how long its ads run and
// which failures it produces on purpose. Read from the "AdNetwork" settings (LocalConfig: the data
// folder first, then assets/) each time it is needed, so a change takes effect at the next load.
//
//   {"seed": 1, "initSeconds": 0.3,
//    "interstitial": {"fillRate": 1, "latencySeconds": 0.5, "durationSeconds": 5,
//                     "noFill": false, "loadError": false, "failToOpen": false,
//                     "earlyCloseSeconds": -1},
//    "rewarded": {..., "rewardType": "coins", "rewardAmount": 1},
//    "banner": {"fillRate": 1, "latencySeconds": 0.5, "noFill": false, "loadError": false},
//    "consent": {"region": "Other", "latencySeconds": 0.2, "updateError": false,
//                "formLoadError": false, "formShowError": false}}
//
// earlyCloseSeconds >= 0 makes the player leave a full-screen ad that many seconds in.

#include <string>

namespace ads {

struct AdNetworkConfig {
  struct Format {
    double fillRate = 1.0;
    double latencySeconds = 0.5;
    double durationSeconds = 5.0;
    bool noFill = false;
    bool loadError = false;
    bool failToOpen = false;
    double earlyCloseSeconds = -1.0;
    std::string rewardType = "coins";
    double rewardAmount = 1.0;
  };
  struct ConsentSettings {
    // "EEA": the player is where consent must be asked for; anything else: it need not be.
    std::string region = "Other";
    double latencySeconds = 0.2;
    bool updateError = false;
    bool formLoadError = false;
    bool formShowError = false;
  };

  unsigned long long seed = 1;
  double initSeconds = 0.3;
  Format interstitial;
  Format rewarded;
  Format banner;
  ConsentSettings consent;

  // The current settings (defaults where a value is missing or unusable).
  static AdNetworkConfig Load();
};

} // namespace ads
