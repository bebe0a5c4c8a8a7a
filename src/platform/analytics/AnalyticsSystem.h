#pragma once
// Plugs the analytics service into the frame loop (its worker is paced at the end of every
// frame). Made for each run, it starts the service afresh; when the run ends the store closes.

#include "platform/engine/EngineSystem.h"

namespace analytics {

class AnalyticsSystem : public engine::EngineSystem {
public:
  AnalyticsSystem();
  ~AnalyticsSystem() override;
  void FrameEnd(double realDelta) override;
};

} // namespace analytics
