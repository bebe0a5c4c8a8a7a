#include "platform/ads/MainThreadExecutor.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace ads {

void MainThreadExecutor::ExecuteInUpdate(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void MainThreadExecutor::Drain() {
  std::vector<std::function<void()>> now;
  {
    std::lock_guard lock(mutex_);
    now.swap(queue_);
  }
  for (auto& action : now) {
    // One failing handler must not take the others (or the frame) with it.
    try {
      action();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("ad network: a main-thread action failed: ") + e.what());
    } catch (...) {
      engine::Log::Error("ad network: a main-thread action failed");
    }
  }
}

void MainThreadExecutor::Clear() {
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(queue_);
}

std::size_t MainThreadExecutor::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

} // namespace ads
