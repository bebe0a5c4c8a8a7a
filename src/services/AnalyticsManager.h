#pragma once
// Forwards usage events to the analytics service. Before its first frame it starts the service's
// dependency check; when the check reports success (on the service's thread) it switches
// collection on and sets isInitialized. Every log operation drops its event until then: events
// are never queued. Ready-made level events: "level_start_07", "level_complete_Taxi_07", ...
// (the level number with at least two digits). Reached through AnalyticsManager::Ins().

#include <atomic>
#include <string>

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/DependencyStatus.h"
#include "services/Singleton.h"

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
  // Written by the check's continuation on the service's thread, read on the main thread.
  std::atomic<analytics::DependencyStatus> dependencyStatus{analytics::DependencyStatus::Other};
  std::atomic<bool> isInitialized{false};

  void OnStarted() override;
  // The singleton's destruction step, and a check still on its way is called off.
  void OnDestroyed() override;

  void InitializeFirebase();
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
  void LogLevelStart(int levelNum);
  void LogLevelStart(int levelNum, const std::string& modeName);
  void LogLevelComplete(int levelNum);
  void LogLevelComplete(int levelNum, const std::string& modeName);
  void LogLevelFail(int levelNum);
  void LogLevelFail(int levelNum, const std::string& modeName);

  // The level number as level events write it: at least two digits ("03", "12", "105").
  static std::string LevelNumber(int levelNum);

  static void Describe(engine::TypeBuilder<AnalyticsManager>& t);

private:
  analytics::AnalyticsService::CheckId check_ = 0;
};
