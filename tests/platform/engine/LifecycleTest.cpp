// Records every hook a few components receive over several frames and compares the record with
// the order written down in docs/frame.md.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "support/BareEngine.h"

using engine::Component;
using engine::Engine;
using engine::Object;

namespace {

std::vector<std::string> g_record;

void Note(const std::string& who, const std::string& what) {
  g_record.push_back(std::to_string(engine::Time::FrameCount()) + " " + who + "." + what);
}

class Recorder : public Component {
public:
  std::string who = "?";
  bool runSequence = false;

  void OnCreated() override { Note(who, "created"); }
  void OnEnabled() override { Note(who, "enabled"); }
  void OnDisabled() override { Note(who, "disabled"); }
  void OnStarted() override {
    Note(who, "started");
    if (runSequence) StartSequence(Tick());
  }
  void OnPhysicsStep() override { Note(who, "physics"); }
  void OnFrame() override { Note(who, "frame"); }
  void OnLateFrame() override { Note(who, "late"); }
  void OnGui() override { Note(who, "gui"); }
  void OnDestroyed() override { Note(who, "destroyed"); }

  engine::Sequence Tick() {
    for (;;) {
      co_await engine::WaitNextFrame{};
      Note(who, "seq");
      co_await engine::WaitEndOfFrame{};
      Note(who, "endOfFrame");
    }
  }
};

// A component with no hooks of its own never joins a per-frame list.
class Silent : public Component {};

Recorder* AddRecorder(Object& o, const std::string& who, bool sequence = false) {
  auto* r = o.AddComponent<Recorder>();
  r->who = who;
  r->runSequence = sequence;
  return r;
}

} // namespace

TEST(Lifecycle, HooksArriveInTheDocumentedOrder) {
  g_record.clear();
  testsupport::BareEngine h;
  Engine& e = h.engine();

  // Added to an active object: created and enabled at once, inside the add (frame 0: before any
  // Step). The recorder's "who" is set after the add returns, so those two read "?".
  Object* a = e.CreateObject("A");
  AddRecorder(*a, "a", true);
  // Added to an inactive object: nothing until it is first shown.
  Object* b = e.CreateObject("B");
  b->SetActive(false);
  Recorder* rb = AddRecorder(*b, "b");
  // A child of B: hidden with its parent.
  Object* c = e.CreateObject("C");
  c->GetTransform().SetParent(&b->GetTransform());
  Recorder* rc = AddRecorder(*c, "c");
  rc->SetEnabled(false);
  EXPECT_EQ(g_record, (std::vector<std::string>{"0 ?.created", "0 ?.enabled"}));
  g_record.clear();

  // Frame 1 (1/60 s: no physics step yet); frame 2 runs one physics step.
  h.Step(2);
  EXPECT_EQ(g_record, (std::vector<std::string>{
                          "1 a.started", "1 a.frame", "1 a.late", "1 a.gui",
                          "2 a.physics", "2 a.frame", "2 a.seq", "2 a.late", "2 a.gui", "2 a.endOfFrame"}));
  g_record.clear();

  // Showing B: created and enabled for b; c is created but stays disabled (its own flag).
  b->SetActive(true);
  EXPECT_EQ(g_record, (std::vector<std::string>{"2 b.created", "2 b.enabled", "2 c.created"}));
  g_record.clear();
  // Enabling twice gives one enabled; disabling when already disabled gives nothing.
  rc->SetEnabled(true);
  rc->SetEnabled(true);
  rb->SetEnabled(true);
  EXPECT_EQ(g_record, (std::vector<std::string>{"2 c.enabled"}));
  g_record.clear();

  h.Step(1); // frame 3: b and c start before their first frame, in the order they were enabled
  EXPECT_EQ(g_record, (std::vector<std::string>{
                          "3 b.started", "3 c.started", "3 a.physics", "3 b.physics", "3 c.physics",
                          "3 a.frame", "3 b.frame", "3 c.frame", "3 a.seq",
                          "3 a.late", "3 b.late", "3 c.late", "3 a.gui", "3 b.gui", "3 c.gui", "3 a.endOfFrame"}));
  g_record.clear();

  // Hiding A: disabled, and its timed sequence stops (no more seq lines from a).
  a->SetActive(false);
  // Hiding B disables b and c (parent first).
  b->SetActive(false);
  EXPECT_EQ(g_record, (std::vector<std::string>{"3 a.disabled", "3 b.disabled", "3 c.disabled"}));
  g_record.clear();
  h.Step(1);
  EXPECT_TRUE(g_record.empty());
  a->SetActive(true);
  EXPECT_EQ(g_record, (std::vector<std::string>{"4 a.enabled"})); // created and started only once
  g_record.clear();

  // Destroy is deferred to the end of the frame: a still gets its late and GUI hooks.
  class Destroyer : public Component {
  public:
    Object* victim = nullptr;
    void OnFrame() override {
      if (victim) GetEngine().Destroy(victim);
      victim = nullptr;
    }
  };
  Object* d = e.CreateObject("D");
  d->AddComponent<Destroyer>()->victim = a;
  engine::Ref<Object> aRef(a);
  h.Step(1);
  EXPECT_EQ(g_record, (std::vector<std::string>{
                          "5 a.physics", "5 a.frame", "5 a.late", "5 a.gui", "5 a.disabled", "5 a.destroyed"}));
  EXPECT_FALSE(aRef);

  // Destroying the hidden B destroys c with it, child first; neither is disabled again.
  g_record.clear();
  e.Destroy(b);
  h.Step(1);
  EXPECT_EQ(g_record, (std::vector<std::string>{"6 c.destroyed", "6 b.destroyed"}));
}

TEST(Lifecycle, OnlyComponentsThatOverrideAHookJoinItsList) {
  testsupport::BareEngine h;
  Object* o = h->CreateObject("O");
  for (int i = 0; i < 10; ++i) o->AddComponent<Silent>();
  o->AddComponent<Recorder>();
  EXPECT_EQ(h->HookListSize(engine::kHookFrame), 1u);
  EXPECT_EQ(h->HookListSize(engine::kHookPhysicsStep), 1u);
  EXPECT_EQ(engine::HookMaskOf<Silent>(), 0u);
}

TEST(Lifecycle, ComponentEnabledBeforeItsFirstFrameStartsOnlyWhenEnabledAgain) {
  g_record.clear();
  testsupport::BareEngine h;
  Object* o = h->CreateObject("O");
  Recorder* r = AddRecorder(*o, "r");
  r->SetEnabled(false);
  h.Step(2);
  g_record.clear();
  r->SetEnabled(true);
  h.Step(1);
  ASSERT_GE(g_record.size(), 2u);
  EXPECT_EQ(g_record[0], "2 r.enabled");
  EXPECT_EQ(g_record[1], "3 r.started");
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  class Thrower : public Component {
  public:
    int frames = 0;
    void OnFrame() override {
      ++frames;
      throw std::runtime_error("boom");
    }
  };
  testsupport::BareEngine h;
  Object* o = h->CreateObject("O");
  auto* t = o->AddComponent<Thrower>();
  AddRecorder(*o, "after");
  g_record.clear();
  h.Step(2);
  EXPECT_EQ(t->frames, 2);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "threw: boom"));
  EXPECT_NE(std::find(g_record.begin(), g_record.end(), "2 after.frame"), g_record.end());
}
