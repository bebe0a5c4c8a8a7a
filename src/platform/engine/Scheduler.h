#pragma once
// Owns every running timed sequence and resumes them at the right moment of the frame.
// Sequences are kept in a slot table with generations, so ids and owners' lists stay safe when a
// sequence ends in the middle of a pass.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Sequence.h"

namespace engine {

class Component;

class Scheduler {
public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts `sequence` owned by `owner` (null: owned by the engine) and runs its first step now.
  SequenceId Start(Component* owner, Sequence sequence);
  // Runs `fn` after `seconds` of game time (or real time); a delayed call is a tiny sequence.
  SequenceId After(Component* owner, double seconds, std::function<void()> fn, bool realTime = false);
  // Ends one sequence (its locals are destroyed). Safe to call from inside that very sequence.
  void Stop(SequenceId id);
  // Ends every sequence `owner` runs, children included.
  void StopAll(const Component* owner);
  bool IsRunning(SequenceId id) const;
  std::size_t RunningCount() const { return live_; }

  // Frame phases, called by the engine.
  void ResumeTimed(std::uint64_t frame, double gameTime, double realTime);
  void ResumeEndOfFrame();
  void StopEverything();

  // Used by the awaitables.
  void Suspend(Sequence::Handle h);
  SequenceId StartChild(Sequence::Handle parent, Sequence child);
  std::uint64_t Frame() const { return frame_; }
  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  void SetClock(std::uint64_t frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
  }

private:
  struct Slot {
    Sequence::Handle handle;
    Component* owner = nullptr;
    std::uint32_t generation = 0;
    SequenceId parent;      // set while a parent waits on this one
    bool running = false;   // inside resume() right now
    bool stopRequested = false;
  };

  Slot* Find(SequenceId id);
  const Slot* Find(SequenceId id) const;
  SequenceId Allocate(Component* owner, Sequence::Handle h);
  void Run(SequenceId id);
  void Settle(SequenceId id);
  void Destroy(SequenceId id);
  // A waiting sequence with a copy of its wake-up condition, so the per-frame check reads this
  // list only and never touches the coroutine frames of sequences that are not due.
  struct Waiting {
    SequenceId id;
    WaitKind kind;
    std::uint64_t frame;
    double until;
  };
  bool Ready(const Waiting& w) const;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Waiting> waiting_;        // timed, next-frame and until waits
  std::vector<Waiting> scratch_;
  std::vector<SequenceId> endOfFrame_;
  std::vector<SequenceId> endScratch_;
  std::size_t live_ = 0;
  std::uint64_t frame_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
};

} // namespace engine
