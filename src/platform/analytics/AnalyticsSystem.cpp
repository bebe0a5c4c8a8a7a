/*
 * Resets the shared analytics service at both ends of this object's life and pumps its worker at
 * frame end.
 */
#include "platform/analytics/AnalyticsSystem.h"

#include "platform/analytics/AnalyticsService.h"

namespace analytics {

AnalyticsSystem::AnalyticsSystem() { AnalyticsService::Current().Reset(); }

AnalyticsSystem::~AnalyticsSystem() { AnalyticsService::Current().Reset(); }

void AnalyticsSystem::FrameEnd(double) { AnalyticsService::Current().FrameEnd(); }

} // namespace analytics
