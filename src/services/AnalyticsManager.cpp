/*
 * Opens the analytics gate once the dependency check succeeds, and builds the level event names
 * sent through it. The check's continuation runs on the service's thread and shares two atomics
 * with the main thread. The level methods all end in LogEvent, which tests isInitialized, so they
 * need no test of their own.
 */
#include "services/AnalyticsManager.h"

#include <cstdlib>

#include "platform/engine/Log.h"

void AnalyticsManager::OnStarted() {
  // The id is kept so that OnDestroyed can call off the continuation, which captures this
  // component directly.
  check_ = analytics::AnalyticsService::Current().CheckDependencies([this](analytics::DependencyStatus status) {
    dependencyStatus = status;
    if (status == analytics::DependencyStatus::Available) {
      InitializeFirebase();
    } else {
      engine::Log::Error("Could not resolve all Firebase dependencies: " + std::string(analytics::NameOf(status)));
    }
  });
}

void AnalyticsManager::OnDestroyed() {
  // The continuation writes into this component: it must not run once the component is gone.
  if (check_) analytics::AnalyticsService::Current().CancelCheck(check_);
  // Zero means that there is no check to cancel.
  check_ = 0;
  // This override replaces the base step, so it has to be called explicitly.
  Singleton<AnalyticsManager>::OnDestroyed();
}

void AnalyticsManager::InitializeFirebase() {
  // Collection goes on before the flag is set, so a main thread that sees isInitialized as true
  // never logs ahead of it.
  analytics::AnalyticsService::Current().SetCollectionEnabled(true);
  isInitialized = true;
}

void AnalyticsManager::LogEvent(const std::string& eventName) {
  if (!isInitialized) return;
  analytics::AnalyticsService::Current().LogEvent(eventName);
}

void AnalyticsManager::LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue) {
  if (!isInitialized) return;
  analytics::AnalyticsService::Current().LogEvent(eventName, {{paramName, paramValue}});
}

std::string AnalyticsManager::LevelNumber(int levelNum) {
  // Widened before the sign is removed, because the magnitude of the lowest int does not fit in an
  // int.
  const long long magnitude = std::llabs(static_cast<long long>(levelNum));
  std::string digits = std::to_string(magnitude);
  // Padding counts digits only and the sign is added afterwards: 7 gives "07", -5 gives "-05" and
  // 105 stays as it is.
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return levelNum < 0 ? "-" + digits : digits;
}

void AnalyticsManager::LogLevelStart(int levelNum) { LogEvent("level_start_" + LevelNumber(levelNum)); }

void AnalyticsManager::LogLevelStart(int levelNum, const std::string& modeName) {
  // The mode name goes in unchanged, so "Taxi" with level 7 gives "level_start_Taxi_07".
  LogEvent("level_start_" + modeName + "_" + LevelNumber(levelNum));
}

void AnalyticsManager::LogLevelComplete(int levelNum) { LogEvent("level_complete_" + LevelNumber(levelNum)); }

void AnalyticsManager::LogLevelComplete(int levelNum, const std::string& modeName) {
  LogEvent("level_complete_" + modeName + "_" + LevelNumber(levelNum));
}

void AnalyticsManager::LogLevelFail(int levelNum) { LogEvent("level_fail_" + LevelNumber(levelNum)); }

void AnalyticsManager::LogLevelFail(int levelNum, const std::string& modeName) {
  LogEvent("level_fail_" + modeName + "_" + LevelNumber(levelNum));
}

// LogEvent and the level methods are overloaded, so each cast picks the signature to register; the
// bare name would be ambiguous.
void AnalyticsManager::Describe(engine::TypeBuilder<AnalyticsManager>& t) {
  Singleton<AnalyticsManager>::Describe(t);
  // Scene events can call the one-argument forms.
  t.Method("LogEvent", static_cast<void (AnalyticsManager::*)(const std::string&)>(&AnalyticsManager::LogEvent))
      .Method("LogLevelStart", static_cast<void (AnalyticsManager::*)(int)>(&AnalyticsManager::LogLevelStart))
      .Method("LogLevelComplete", static_cast<void (AnalyticsManager::*)(int)>(&AnalyticsManager::LogLevelComplete))
      .Method("LogLevelFail", static_cast<void (AnalyticsManager::*)(int)>(&AnalyticsManager::LogLevelFail));
}
