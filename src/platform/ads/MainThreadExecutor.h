#pragma once
// Runs actions on the main thread during the next engine update. Any thread may post; the ad
// network's engine system drains the queue at the start of every frame. An action posted while
// the queue drains waits for the next frame.

#include <functional>
#include <mutex>
#include <vector>

namespace ads {

class MainThreadExecutor {
public:
  void ExecuteInUpdate(std::function<void()> action);
  // Main thread: runs everything posted before this call, in order.
  void Drain();
  void Clear();
  std::size_t Queued() const;

private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

} // namespace ads
