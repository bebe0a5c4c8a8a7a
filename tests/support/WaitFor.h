#pragma once
// Waiting on something another process does (a file appearing, a lock let go, an exit): polls
// `done` until it holds or `bound` has passed. The bound is generous on purpose: it only says
// when to give up on a run that is stuck, never how fast a healthy one must be, so a loaded
// machine (two cores, the sanitizer build) makes a test slower, not red.

#include <chrono>
#include <thread>

namespace testsupport {

template <class Done>
bool WaitFor(Done&& done, std::chrono::milliseconds bound = std::chrono::seconds(120),
             std::chrono::milliseconds poll = std::chrono::milliseconds(10)) {
  const auto until = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(poll);
  }
}

} // namespace testsupport
