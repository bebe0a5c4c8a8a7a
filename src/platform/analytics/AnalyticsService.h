#pragma once
// The analytics service as the game sees it: a local stand-in with the operations, thread and
// failure modes of a hosted analytics service. Events are kept in an EventStore in the data
// folder (analytics.db; in memory without one) instead of being sent anywhere.
//
// - CheckDependencies: asynchronous; the continuation runs on the service's worker thread with
//   the status. The check opens the store (a store that cannot be opened or written makes the
//   status StoreNotWritable); the "Analytics" settings (LocalConfig) can name another status and
//   the check's duration: {"dependencyStatus": "Other", "checkSeconds": 0.25}.
// - SetCollectionEnabled: off until the app switches it on; may be called from any thread.
// - LogEvent: by name, with string parameters; dropped while collection is off.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/DependencyStatus.h"
#include "platform/analytics/EventParam.h"
#include "platform/analytics/EventStore.h"
#include "platform/device/BackgroundWorker.h"

namespace analytics {

class AnalyticsService {
public:
  using CheckId = device::BackgroundWorker::JobId;

  static AnalyticsService& Current();
  // A fresh run: collection off, no check pending, the store closed.
  void Reset();

  CheckId CheckDependencies(std::function<void(DependencyStatus)> continuation);
  // Once it returns, the continuation of that check is not running and never will.
  void CancelCheck(CheckId id) { worker_.Cancel(id); }

  void SetCollectionEnabled(bool on) { collection_ = on; }
  bool CollectionEnabled() const { return collection_; }

  void LogEvent(const std::string& name, const std::vector<EventParam>& params = {});
  // Every stored event, oldest first (what a developer would see in the file).
  std::vector<EventStore::Row> StoredEvents() const { return store_.Rows(); }
  const EventStore& Store() const { return store_; }

  device::BackgroundWorker& Worker() { return worker_; }
  // Engine system hook (AnalyticsSystem).
  void FrameEnd() { worker_.Pump(); }

private:
  AnalyticsService() = default;
  // Opens <data folder>/analytics.db (or memory) unless open; false when it cannot.
  bool EnsureStore();

  device::BackgroundWorker worker_{"analytics"};
  EventStore store_;
  std::atomic<bool> collection_{false};
};

} // namespace analytics
