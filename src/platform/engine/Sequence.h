#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the engine's
// scheduler between frames.
//
//   engine::Sequence Blink(Object* light) {
//     light->SetActive(false);
//     co_await engine::WaitSeconds{0.5};   // game time: frozen while the time scale is 0
//     light->SetActive(true);
//   }
//   component.StartSequence(Blink(light));  // the first step runs inside StartSequence
//
// Every wait lasts at least until the next frame (a wait of 0 included); WaitEndOfFrame resumes
// later in the same frame, after rendering and every other hook. Awaiting another Sequence runs
// it as a child (its first step at once) and resumes the parent when the child has ended.
// A sequence ends when its owner stops it, is destroyed, or its object is deactivated; its
// locals are then destroyed, so whatever it holds is freed.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class Scheduler;

// Generational id of a running sequence; stays safe to use after the sequence has ended.
struct SequenceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool Valid() const { return generation != 0; }
  friend bool operator==(SequenceId, SequenceId) = default;
};

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };

class Sequence {
public:
  struct promise_type {
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Scheduling state, written by the awaitables and read by the scheduler.
    Scheduler* scheduler = nullptr;
    SequenceId id;
    WaitKind wait = WaitKind::None;
    double until = 0;                  // game or real time at which the wait is over
    std::uint64_t frame = 0;           // frame the wait began in
    std::function<bool()> predicate;   // WaitUntil
    SequenceId child;                  // WaitKind::Child
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  // A sequence that was never started is simply dropped with its frame.
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence from inside another one runs it as a child.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

private:
  Handle handle_;
};

// Waits `seconds` of scaled game time.
struct WaitSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame's sequence phase.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering and the GUI pass.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the first later frame in which `predicate` returns true (checked once a frame).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

} // namespace engine
