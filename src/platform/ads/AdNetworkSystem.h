#pragma once
// Plugs the ad network into the frame loop: main-thread actions run at the start of every frame,
// the network's worker is paced at its end. Made for each run, it starts the network afresh.

#include "platform/engine/EngineSystem.h"

namespace ads {

class AdNetworkSystem : public engine::EngineSystem {
public:
  AdNetworkSystem();
  ~AdNetworkSystem() override;
  void FrameBegin() override;
  void FrameEnd(double realDelta) override;
};

} // namespace ads
