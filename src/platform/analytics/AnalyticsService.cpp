/*
 * Runs the dependency check on a worker and appends events to a local store while collection is
 * on. The check and LogEvent both go through EnsureStore, so whichever comes first opens the store
 * and the other reuses it.
 */
#include "platform/analytics/AnalyticsService.h"

#include <optional>

#include "platform/device/LocalConfig.h"
#include "platform/engine/Log.h"

namespace analytics {

AnalyticsService& AnalyticsService::Current() {
  static AnalyticsService service;
  return service;
}

void AnalyticsService::Reset() {
  // Pending checks are cleared before the store closes, since one running later would open it
  // again through EnsureStore.
  worker_.Clear();
  collection_ = false;
  store_.Close();
}

bool AnalyticsService::EnsureStore() {
  if (store_.IsOpen()) return true;
  const std::filesystem::path folder = device::LocalConfig::DataFolder();
  // Without a data folder the path stays empty, which EventStore::Open takes as a request for an
  // in-memory store.
  return store_.Open(folder.empty() ? std::filesystem::path() : folder / "analytics.db");
}

AnalyticsService::CheckId AnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> continuation) {
  DependencyStatus configured = DependencyStatus::Available;
  double seconds = 0.25;
  if (const std::optional<nlohmann::json> j = device::LocalConfig::Load("Analytics"); j && j->is_object()) {
    seconds = device::LocalConfig::Number(*j, "checkSeconds", seconds);
    if (j->contains("dependencyStatus")) {
      const nlohmann::json& s = (*j)["dependencyStatus"];
      // Integers become text so that one parser serves both forms: 3 turns into "3" and gives
      // StoreMissing. Values of other types end in the warning below.
      const std::string text = s.is_number_integer() ? std::to_string(s.get<int>()) : s.is_string() ? s.get<std::string>() : "";
      if (!ParseDependencyStatus(text, configured)) {
        engine::Log::Warning("analytics settings: unknown dependencyStatus; Available kept");
        configured = DependencyStatus::Available;
      }
    }
  }
  return worker_.After(seconds, [this, configured, continuation = std::move(continuation)] {
    DependencyStatus status = configured;
    // A configured failure is reported as it stands, without opening the store.
    if (status == DependencyStatus::Available && !EnsureStore()) status = DependencyStatus::StoreNotWritable;
    if (continuation) continuation(status);
  });
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<EventParam>& params) {
  // Tested before EnsureStore, so logging with collection off creates no file.
  if (!collection_) return;
  if (name.empty()) {
    engine::Log::Warning("analytics: an event without a name was dropped");
    return;
  }
  if (!EnsureStore()) return;
  store_.Append(name, params);
}

} // namespace analytics
