/*
 * Collects actions under a mutex and runs them in posting order, outside the lock.
 */
#include "platform/ads/MainThreadExecutor.h"

#include <string>

#include "platform/engine/Guard.h"

namespace ads {

void MainThreadExecutor::ExecuteInUpdate(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void MainThreadExecutor::Drain() {
  std::vector<std::function<void()>> now;
  {
    // Swapping the queue out frees the mutex before the actions run, so an action can post another
    // without deadlock.
    std::lock_guard lock(mutex_);
    now.swap(queue_);
  }
  for (auto& action : now) {
    // One failing handler must not take the others (or the frame) with it.
    engine::Guard::Run([] { return std::string("ad network: a main-thread action"); }, action);
  }
}

void MainThreadExecutor::Clear() {
  // Declared before the lock and so destroyed after it: captured objects are released with the
  // mutex already free.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(queue_);
}

std::size_t MainThreadExecutor::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

} // namespace ads
