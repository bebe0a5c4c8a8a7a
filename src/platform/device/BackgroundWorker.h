#pragma once
// A thread of its own for a platform service (the ad network's servers, the analytics
// dependency check), paced by the frame loop so runs repeat exactly: a job is due once the
// engine's real clock has advanced by its delay, and the main thread's Pump, once a frame, hands
// every due job to the thread and waits until they have run. A job's results are therefore in
// place at the same frame of every run, and are never seen half-done by the main thread.
//
// Jobs run on the worker thread, one after another, in the order they became due. A job may
// queue more jobs (any thread may); those due at once run in the same Pump.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace device {

class BackgroundWorker {
public:
  using JobId = std::uint64_t;

  explicit BackgroundWorker(std::string name);
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // Queues `job`, due after `delaySeconds` of real time (0: at the end of this frame).
  JobId After(double delaySeconds, std::function<void()> job);
  // Drops a job that has not run. Once it returns, the job is not running and never will (unless
  // called from that very job).
  void Cancel(JobId id);
  // Drops every job that has not run.
  void Clear();
  // Main thread, once a frame.
  void Pump();

  std::size_t Pending() const;
  // The worker thread's id (that of a thread not yet started reads as the default id).
  std::thread::id ThreadId() const;
  const std::string& Name() const { return name_; }

private:
  struct Job {
    JobId id = 0;
    double due = 0;
    std::function<void()> fn;
  };

  void Run();

  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a batch is there, or stop
  std::condition_variable done_;  // the main thread: the batch has run
  std::vector<Job> pending_;
  std::deque<Job> batch_;
  JobId lastId_ = 0;
  JobId running_ = 0;
  bool stop_ = false;
  std::thread thread_;
  std::thread::id threadId_;
};

} // namespace device
