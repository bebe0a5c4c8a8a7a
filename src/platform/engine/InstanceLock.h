#pragma once
// One game per data folder: a running game holds an exclusive lock on <data-dir>/citydrive.lock
// for as long as it runs. The lock goes with the process (the system drops it when the game
// exits or is killed), so a stale file never keeps the next game out.

#include <filesystem>
#include <memory>

namespace engine {

class InstanceLock {
public:
  enum class Outcome {
    Held,        // this process now holds the folder
    HeldByOther, // another process holds it
    Unavailable, // the lock file cannot be made (read-only folder, ...): nothing is held
  };

  // Takes the folder's lock without waiting; null unless the outcome is Held.
  static std::unique_ptr<InstanceLock> Take(const std::filesystem::path& folder, Outcome& outcome);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  static constexpr const char* kFileName = "citydrive.lock";

private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

} // namespace engine
