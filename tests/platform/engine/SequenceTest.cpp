// Timed sequences and delayed calls: when they run, what freezes them, what stops them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "support/BareEngine.h"

using engine::Component;
using engine::Object;
using engine::Sequence;
using engine::Time;

namespace {

// Drives coroutine sequences and delayed calls on a bare engine and checks in which frame their
// steps run. A test starts a sequence through its owning component, advances time with Step or
// RunFor, then compares a log or counter that the body writes. The bodies write through
// references, so those locals, and any lambda whose captures a body uses, must outlive the last
// frame stepped. The component's own hooks log too, so a sequence's place within a frame can be
// compared with theirs.
class Host : public Component {
public:
  std::vector<std::string> log;
  void OnGui() override { log.push_back("gui"); }
  void OnLateFrame() override { log.push_back("late"); }
};

struct Fixture : ::testing::Test {
  // Declaration order matters: obj is created from h, and host from obj.
  testsupport::BareEngine h;
  Object* obj = h->CreateObject("Host");
  Host* host = obj->AddComponent<Host>();
};

using SequenceTest = Fixture;

Sequence Steps(std::vector<std::string>& log) {
  log.push_back("first");
  co_await engine::WaitSeconds{0};
  log.push_back("second@" + std::to_string(Time::FrameCount()));
}

TEST_F(SequenceTest, FirstStepRunsInsideStartAndZeroWaitLastsUntilNextFrame) {
  std::vector<std::string> log;
  host->StartSequence(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  h.Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second@1"}));

  // Started inside frame 1's hooks, a zero wait still lasts until frame 2.
  log.clear();
  class Starter : public Component {
  public:
    std::vector<std::string>* out = nullptr;
    bool done = false;
    void OnFrame() override {
      // OnFrame runs every frame, so without the flag frame 3 would start another sequence and log
      // a second "first".
      if (!done) StartSequence(Steps(*out));
      done = true;
    }
  };
  auto* s = obj->AddComponent<Starter>();
  s->out = &log;
  h.Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  h.Step(1);
  // Frame 1 was stepped above, Starter starts the sequence in frame 2, and the zero wait ends in
  // frame 3.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second@3"}));
}

TEST_F(SequenceTest, GameWaitsFreezeAtTimeScaleZeroRealWaitsDoNot) {
  int game = 0, real = 0;
  auto gameWait = [&]() -> Sequence { co_await engine::WaitSeconds{0.5}; ++game; };
  auto realWait = [&]() -> Sequence { co_await engine::WaitRealSeconds{0.5}; ++real; };
  host->StartSequence(gameWait());
  host->StartSequence(realWait());
  Time::SetTimeScale(0);
  h.RunFor(1.0);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  Time::SetTimeScale(1);
  // The frozen second counted for nothing, so the full 0.5 s is still to wait: 29 frames give
  // about 0.483 s, one frame short.
  h.Step(29);
  EXPECT_EQ(game, 0);
  h.Step(1); // 30 frames of 1/60 s = 0.5 s of game time
  EXPECT_EQ(game, 1);
}

TEST_F(SequenceTest, EndOfFrameResumesInTheSameFrameAfterEverythingElse) {
  auto seq = [&]() -> Sequence {
    co_await engine::WaitEndOfFrame{};
    host->log.push_back("end@" + std::to_string(Time::FrameCount()));
  };
  class Asker : public Component {
  public:
    Host* host = nullptr;
    // Builds the sequence only when OnFrame calls it, so the start falls inside a running frame,
    // ahead of the late and gui hooks.
    std::function<Sequence()> make;
    bool asked = false;
    void OnFrame() override {
      if (!asked) host->StartSequence(make());
      asked = true;
    }
  };
  auto* asker = obj->AddComponent<Asker>();
  asker->host = host;
  asker->make = seq;
  h.Step(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"late", "gui", "end@1"}));
}

TEST_F(SequenceTest, StopAllCancelsOnlyThatComponentsSequences) {
  Host* other = h->CreateObject("Other")->AddComponent<Host>();
  int mine = 0, theirs = 0;
  // The counter is a parameter and nothing is captured, so one lambda serves three independent
  // sequences.
  auto loop = [](int& counter) -> Sequence {
    for (;;) {
      co_await engine::WaitNextFrame{};
      ++counter;
    }
  };
  host->StartSequence(loop(mine));
  host->StartSequence(loop(mine));
  other->StartSequence(loop(theirs));
  h.Step(1);
  EXPECT_EQ(mine, 2);
  host->StopAllSequences();
  EXPECT_EQ(host->RunningSequences(), 0);
  h.Step(3);
  EXPECT_EQ(mine, 2);
  EXPECT_EQ(theirs, 4);
}

TEST_F(SequenceTest, SequenceOfADestroyedOwnerNeverResumesAndFreesWhatItHolds) {
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watch = held;
  bool resumed = false;
  // Taking the pointer by value puts it in the coroutine's own frame, so destroying that frame
  // releases it. A captured pointer would live in the lambda and keep the int alive until the test
  // ends.
  auto seq = [&resumed](std::shared_ptr<int> keep) -> Sequence {
    co_await engine::WaitSeconds{1};
    resumed = *keep == 7;
  };
  host->StartSequence(seq(std::move(held)));
  EXPECT_FALSE(watch.expired());
  h->Destroy(obj);
  h.Step(1); // destroyed at the end of this frame
  EXPECT_TRUE(watch.expired());
  h.RunFor(2);
  EXPECT_FALSE(resumed);
}

TEST_F(SequenceTest, HidingTheObjectStopsSequencesAndDelayedCalls) {
  int calls = 0;
  host->Invoke([&] { ++calls; }, 0.1);
  host->Invoke([&] { ++calls; }, 0.1, /*realTime=*/true);
  // No frame runs between hiding and showing, so the pending calls have to be dropped by the
  // hiding itself, not just skipped while hidden.
  obj->SetActive(false);
  obj->SetActive(true);
  h.RunFor(0.5);
  EXPECT_EQ(calls, 0);
  host->Invoke([&] { ++calls; }, 0.1);
  h.RunFor(0.5);
  EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, StartingOnAHiddenObjectIsRefused) {
  obj->SetActive(false);
  std::vector<std::string> log;
  // Calling Steps only creates the coroutine; the empty log shows that its body was not entered,
  // even up to the first wait.
  EXPECT_FALSE(host->StartSequence(Steps(log)).Valid());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "cannot start a timed sequence"));
}

TEST_F(SequenceTest, AwaitingAChildRunsItAndResumesWhenItEnds) {
  std::vector<std::string> log;
  auto child = [&]() -> Sequence {
    log.push_back("child start");
    co_await engine::WaitSeconds{0.1};
    log.push_back("child end");
  };
  auto instant = [&]() -> Sequence {
    log.push_back("instant");
    co_return;
  };
  auto parent = [&]() -> Sequence {
    log.push_back("parent start");
    co_await instant();
    co_await child();
    log.push_back("parent end@" + std::to_string(Time::FrameCount()));
  };
  host->StartSequence(parent());
  // The instant child ends without suspending, so the parent goes straight on to the next one and
  // all three entries appear before any frame is stepped.
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "instant", "child start"}));
  h.Step(6); // 0.1 s
  EXPECT_EQ(log.back(), "parent end@6");
}

TEST_F(SequenceTest, SequenceMayStopItself) {
  int after = 0;
  // Assigned only once StartSequence returns, so the body has to wait a frame before reading it.
  engine::SequenceId id;
  auto seq = [&]() -> Sequence {
    co_await engine::WaitNextFrame{};
    host->StopSequence(id);
    co_await engine::WaitNextFrame{};
    ++after;
  };
  id = host->StartSequence(seq());
  h.Step(3);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(h->GetScheduler().IsRunning(id));
}

} // namespace
