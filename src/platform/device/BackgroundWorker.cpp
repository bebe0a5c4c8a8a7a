/*
 * Moves each job from pending_, where it waits for the engine's clock, through batch_ to the
 * worker thread, with mutex_ guarding both queues and running_. Pump fills the batch, wakes Run
 * and sleeps on done_ until the batch is used up, so the frame loop stands still while jobs run.
 * The thread is started by the first Pump that finds a due job, and the destructor stops and joins
 * it.
 */
#include "platform/device/BackgroundWorker.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace device {
namespace {

// Real time accumulates frame lengths in floating point: a job due "now" must not slip a frame.
constexpr double kSlack = 1e-9;

} // namespace

BackgroundWorker::BackgroundWorker(std::string name) : name_(std::move(name)) {}

// Queued jobs are dropped, but one already running is finished first, because join waits for it.
BackgroundWorker::~BackgroundWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    pending_.clear();
    batch_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

BackgroundWorker::JobId BackgroundWorker::After(double delaySeconds, std::function<void()> job) {
  std::lock_guard lock(mutex_);
  // Ids start at 1, which leaves 0 free to mean "no job" in running_.
  const JobId id = ++lastId_;
  pending_.push_back({id, engine::Time::RealNow() + std::max(0.0, delaySeconds), std::move(job)});
  return id;
}

void BackgroundWorker::Cancel(JobId id) {
  std::unique_lock lock(mutex_);
  std::erase_if(pending_, [id](const Job& j) { return j.id == id; });
  std::erase_if(batch_, [id](const Job& j) { return j.id == id; });
  // A job cancelling itself must skip this wait, or it would wait for its own end forever.
  if (std::this_thread::get_id() != threadId_) done_.wait(lock, [&] { return running_ != id; });
}

void BackgroundWorker::Clear() {
  std::unique_lock lock(mutex_);
  pending_.clear();
  batch_.clear();
  if (std::this_thread::get_id() != threadId_) done_.wait(lock, [&] { return running_ == 0; });
}

void BackgroundWorker::Pump() {
  std::unique_lock lock(mutex_);
  // Goes round again because the jobs just run may have queued others that are due already.
  for (;;) {
    const double now = engine::Time::RealNow() + kSlack;
    std::vector<Job> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->due <= now) {
        due.push_back(std::move(*it));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    if (due.empty()) return;
    // Jobs with equal due times keep the order they were queued in.
    std::stable_sort(due.begin(), due.end(), [](const Job& a, const Job& b) { return a.due < b.due; });
    for (Job& j : due) batch_.push_back(std::move(j));
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { Run(); });
      threadId_ = thread_.get_id();
    }
    wake_.notify_all();
    // An empty batch is not enough: the last job leaves batch_ before it runs.
    done_.wait(lock, [&] { return batch_.empty() && running_ == 0; });
  }
}

std::size_t BackgroundWorker::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size() + batch_.size();
}

std::thread::id BackgroundWorker::ThreadId() const {
  std::lock_guard lock(mutex_);
  return threadId_;
}

void BackgroundWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !batch_.empty(); });
    if (stop_) return;
    Job job = std::move(batch_.front());
    batch_.pop_front();
    running_ = job.id;
    // Unlocked during the job, so that it can call After or Cancel, which take the same mutex.
    lock.unlock();
    try {
      job.fn();
    } catch (const std::exception& e) {
      engine::Log::Error(name_ + ": a background job failed: " + e.what());
    } catch (...) {
      engine::Log::Error(name_ + ": a background job failed");
    }
    job.fn = nullptr; // what it holds is released on this thread, outside the lock's waiters
    lock.lock();
    running_ = 0;
    done_.notify_all();
  }
}

} // namespace device
