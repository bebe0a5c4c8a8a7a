// The engine's one guard: a listener or an engine system that throws is logged and the game goes
// on (the other listeners still run, the frame ends, later frames run). Component hooks are
// covered beside the lifecycle.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "support/BareEngine.h"

namespace {

class Clicked : public engine::Component {
public:
  int calls = 0;
  void Boom() {
    ++calls;
    throw std::runtime_error("bound boom");
  }
  void Count() { ++calls; }
  static void Describe(engine::TypeBuilder<Clicked>& t) {
    t.Method("Boom", &Clicked::Boom).Method("Count", &Clicked::Count);
  }
};

TEST(Guard, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  engine::TypeRegistry::Instance().Register<Clicked>("GuardTestClicked");
  testsupport::BareEngine h;
  engine::Log::Clear();
  auto* target = h->CreateObject("btnTarget")->AddComponent<Clicked>();
  engine::Event<> onClick;
  onClick.Bound().push_back({&target->GetObject(), "GuardTestClicked", "Boom", {}});
  onClick.Bound().push_back({&target->GetObject(), "GuardTestClicked", "Count", {}});
  std::vector<std::string> ran;
  onClick.AddListener([&] {
    ran.push_back("first");
    throw std::logic_error("runtime boom");
  });
  onClick.AddListener([&] { ran.push_back("second"); });
  onClick.AddListener([] { throw 42; }); // not even an exception class

  EXPECT_NO_THROW(onClick.Invoke());
  EXPECT_EQ(target->calls, 2); // the throwing bound call and the one after it
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(engine::Log::Has(engine::LogLevel::Error,
                               "event call GuardTestClicked.Boom on btnTarget threw: bound boom"));
  EXPECT_TRUE(engine::Log::Has(engine::LogLevel::Error, "event listener threw: runtime boom"));
  EXPECT_TRUE(engine::Log::Has(engine::LogLevel::Error, "event listener threw"));
}

// A system that throws from one of its calls, on the frames it is told to.
class FaultySystem : public engine::EngineSystem {
public:
  std::string throwIn;
  int frameEnds = 0;
  void FrameBegin() override { Maybe("FrameBegin"); }
  void PhysicsStep(double) override { Maybe("PhysicsStep"); }
  void Render() override { Maybe("Render"); }
  void FrameEnd(double) override {
    ++frameEnds;
    Maybe("FrameEnd");
  }

private:
  void Maybe(const std::string& call) {
    if (call == throwIn) throw std::runtime_error("system boom in " + call);
  }
};

class FrameCounter : public engine::Component {
public:
  int frames = 0;
  void OnFrame() override { ++frames; }
};

TEST(Guard, AThrowingSystemIsLoggedAndEveryLaterFrameRuns) {
  for (const char* call : {"FrameBegin", "PhysicsStep", "Render", "FrameEnd"}) {
    SCOPED_TRACE(call);
    testsupport::BareEngine h;
    engine::Log::Clear();
    auto* faulty = h->AddSystem<FaultySystem>();
    auto* after = h->AddSystem<FaultySystem>(); // a system after the faulty one
    faulty->throwIn = call;
    auto* counter = h->CreateObject("Counter")->AddComponent<FrameCounter>();
    const auto framesBefore = engine::Time::FrameCount();
    h.Step(3, 1.0 / 50.0);
    EXPECT_FALSE(h->InFrame());
    EXPECT_EQ(engine::Time::FrameCount(), framesBefore + 3);
    EXPECT_EQ(counter->frames, 3);
    EXPECT_EQ(after->frameEnds, 3);
    EXPECT_FALSE(engine::Log::Has(engine::LogLevel::Error, "Engine::Step called inside a frame; ignored"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, std::string("threw: system boom in ") + call));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "of system "));
  }
}

} // namespace
