/*
 * Drives coroutines in steps: a step runs until it awaits something, the awaited object notes in
 * the promise what it waits for, and Settle files the id in the list that a frame phase reads.
 * ResumeTimed sets the clock and resumes the waits that are due, while ResumeEndOfFrame serves its
 * own list later. Sequence code may start or stop other sequences, so slots are looked up again by
 * id after it runs. Entries of a stopped sequence stay listed until a pass finds that their id no
 * longer resolves.
 */
#include "platform/engine/Scheduler.h"

#include <exception>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

// Accumulated frame times drift by a few ulps; a wait that is due within this margin is due.
constexpr double kTimeEpsilon = 1e-7;

// Taken by value because the coroutine frame keeps its own copies through the wait. Stopping the
// sequence earlier destroys `fn` uncalled.
Sequence DelayedCall(double seconds, bool realTime, std::function<void()> fn) {
  if (realTime)
    co_await WaitRealSeconds{seconds};
  else
    co_await WaitSeconds{seconds};
  fn();
}

} // namespace

// The coroutine then reaches its final suspend point, so Settle treats it as finished and a
// waiting parent goes on as after a normal end.
void Sequence::promise_type::unhandled_exception() {
  // Exceptions never cross a component hook: the sequence ends and the error is logged.
  Guard::LogCurrentException("timed sequence");
}

bool Sequence::await_suspend(Handle parent) {
  Scheduler* s = parent.promise().scheduler;
  const SequenceId child = s->StartChild(parent, std::move(*this));
  // False keeps the parent from suspending: the child could not start or has already ended.
  return child.Valid();
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::GameTime;
  // The deadline is fixed when the wait begins: at game time 2.0, waiting 0.5 gives 2.5.
  p.until = p.scheduler->GameTime() + seconds;
  p.frame = p.scheduler->Frame();
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::RealTime;
  p.until = p.scheduler->RealTime() + seconds;
  p.frame = p.scheduler->Frame();
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.frame = p.scheduler->Frame();
}

void WaitEndOfFrame::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::EndOfFrame;
  p.frame = p.scheduler->Frame();
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::Until;
  // Copied into the promise, where Ready calls it and Run clears it before the next step.
  p.predicate = predicate;
  p.frame = p.scheduler->Frame();
}

Scheduler::~Scheduler() { StopEverything(); }

// The generation tells a reused slot from its former user: once slot 3 is freed, id {3, 1} fails
// and the next one is {3, 2}. The pointer is good only until the table grows.
Scheduler::Slot* Scheduler::Find(SequenceId id) {
  if (!id.Valid() || id.index >= slots_.size()) return nullptr;
  Slot& s = slots_[id.index];
  return (s.generation == id.generation && s.handle) ? &s : nullptr;
}

const Scheduler::Slot* Scheduler::Find(SequenceId id) const {
  return const_cast<Scheduler*>(this)->Find(id);
}

bool Scheduler::IsRunning(SequenceId id) const { return Find(id) != nullptr; }

SequenceId Scheduler::Allocate(Component* owner, Sequence::Handle h) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.handle = h;
  s.owner = owner;
  s.parent = {};
  s.running = false;
  s.stopRequested = false;
  // Generation 0 marks an invalid id, so a new slot starts at 1.
  if (s.generation == 0) s.generation = 1;
  const SequenceId id{index, s.generation};
  h.promise().scheduler = this;
  h.promise().id = id;
  if (owner) owner->sequences_.push_back(id);
  ++live_;
  return id;
}

SequenceId Scheduler::Start(Component* owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  const SequenceId id = Allocate(owner, h);
  Run(id);
  // A sequence that ended in its first step gives an invalid id.
  return IsRunning(id) ? id : SequenceId{};
}

SequenceId Scheduler::After(Component* owner, double seconds, std::function<void()> fn, bool realTime) {
  return Start(owner, DelayedCall(seconds, realTime, std::move(fn)));
}

SequenceId Scheduler::StartChild(Sequence::Handle parent, Sequence child) {
  const SequenceId parentId = parent.promise().id;
  Slot* ps = Find(parentId);
  Sequence::Handle h = child.Release();
  if (!ps || !h) {
    if (h) h.destroy();
    return {};
  }
  const SequenceId id = Allocate(ps->owner, h);
  // The parent link is set only after this first step. A child ending within it therefore has no
  // parent for Settle to resume, which matters because the parent is still running here.
  Run(id);
  Slot* cs = Find(id);
  if (!cs) return {}; // finished in its first step: the parent carries straight on
  cs->parent = parentId;
  parent.promise().wait = WaitKind::Child;
  parent.promise().child = id;
  return id;
}

void Scheduler::Run(SequenceId id) {
  Slot* s = Find(id);
  if (!s || s->running) return;
  s->running = true;
  Sequence::Handle h = s->handle;
  // Cleared so that Settle can tell when the step suspended without naming a wait.
  h.promise().wait = WaitKind::None;
  h.promise().predicate = nullptr;
  h.resume();
  // The slot table may have grown while the sequence ran: look the slot up again.
  if (Slot* after = Find(id)) after->running = false;
  Settle(id);
}

void Scheduler::Settle(SequenceId id) {
  Slot* s = Find(id);
  if (!s) return;
  auto& p = s->handle.promise();
  // A stop asked for during the step takes effect here, once the coroutine is suspended and its
  // frame may be destroyed.
  if (s->handle.done() || s->stopRequested) {
    const SequenceId parent = s->parent;
    Destroy(id);
    if (Slot* ps = Find(parent); ps && ps->handle.promise().wait == WaitKind::Child &&
                                 ps->handle.promise().child == id)
      Run(parent);
    return;
  }
  switch (p.wait) {
    case WaitKind::EndOfFrame: endOfFrame_.push_back(id); break;
    case WaitKind::Child: break; // resumed when the child ends
    case WaitKind::None: // suspended on something that is not a wait: treat as the next frame
      p.wait = WaitKind::NextFrame;
      p.frame = frame_;
      waiting_.push_back({id, p.wait, p.frame, p.until});
      break;
    default: waiting_.push_back({id, p.wait, p.frame, p.until}); break;
  }
}

void Scheduler::Destroy(SequenceId id) {
  Slot* s = Find(id);
  if (!s) return;
  Sequence::Handle h = s->handle;
  Component* owner = s->owner;
  // Free the slot before destroying the frame: destructors of the sequence's locals may start
  // or stop other sequences.
  s->handle = {};
  s->owner = nullptr;
  // Makes every id handed out for this use stale, including those left in the wait lists.
  ++s->generation;
  if (s->generation == 0) s->generation = 1;
  freeSlots_.push_back(id.index);
  --live_;
  if (owner) {
    auto& mine = owner->sequences_;
    for (std::size_t i = 0; i < mine.size(); ++i)
      if (mine[i] == id) {
        mine[i] = mine.back();
        mine.pop_back();
        break;
      }
  }
  h.destroy();
}

void Scheduler::Stop(SequenceId id) {
  Slot* s = Find(id);
  if (!s) return;
  // A running coroutine's frame is still in use and cannot be destroyed yet.
  if (s->running)
    s->stopRequested = true; // ends when it next suspends
  else
    Destroy(id);
}

void Scheduler::StopAll(const Component* owner) {
  if (!owner || owner->sequences_.empty()) return;
  const std::vector<SequenceId> ids = owner->sequences_; // shrinks as they are destroyed
  for (SequenceId id : ids) {
    if (Slot* s = Find(id)) {
      if (s->running)
        s->stopRequested = true;
      else
        Destroy(id);
    }
  }
}

// Must not be called from inside a sequence, since running ones are destroyed too.
void Scheduler::StopEverything() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].handle) Destroy({i, slots_[i].generation});
  waiting_.clear();
  endOfFrame_.clear();
}

bool Scheduler::Ready(const Waiting& w) const {
  // A wait begun in frame 10 is first considered in frame 11, even with 0 seconds.
  if (w.frame >= frame_) return false; // every wait lasts at least until the next frame
  switch (w.kind) {
    case WaitKind::GameTime: return gameTime_ + kTimeEpsilon >= w.until;
    case WaitKind::RealTime: return realTime_ + kTimeEpsilon >= w.until;
    case WaitKind::NextFrame: return true;
    case WaitKind::Until: {
      const Slot* s = Find(w.id);
      return s && (!s->handle.promise().predicate || s->handle.promise().predicate());
    }
    default: return false;
  }
}

void Scheduler::ResumeTimed(std::uint64_t frame, double gameTime, double realTime) {
  SetClock(frame, gameTime, realTime);
  scratch_.clear();
  // Waits added during the pass go into the emptied list, so they are not visited again in this
  // pass.
  scratch_.swap(waiting_);
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    const Waiting w = scratch_[i];
    if (!Find(w.id)) continue; // stopped meanwhile
    if (Ready(w))
      Run(w.id);
    else
      waiting_.push_back(w);
  }
  scratch_.clear();
}

void Scheduler::ResumeEndOfFrame() {
  endScratch_.clear();
  endScratch_.swap(endOfFrame_); // waits asked for now go to the next frame's end
  for (std::size_t i = 0; i < endScratch_.size(); ++i)
    if (Find(endScratch_[i])) Run(endScratch_[i]);
  endScratch_.clear();
}

} // namespace engine
