// Scenes from data: the field table, references by id, warnings for unknown data, templates and
// copies, the scene order, loading at once / at the end of a frame / in the background, and
// objects that survive scene loads.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "support/BareEngine.h"
#include "support/TempAssets.h"

using engine::Component;
using engine::Object;
using engine::Ref;

namespace {

// An element type for a list field. Its own Describe lets the loader fill the entries of "rows" by
// name, including a reference inside an entry.
struct Row {
  std::string label;
  int count = 1;
  Ref<Object> marker;
  static void Describe(engine::TypeBuilder<Row>& t) {
    t.Field("label", &Row::label).Field("count", &Row::count).Field("marker", &Row::marker);
  }
};

// Carries a field of each kind these scenes set from data, along with methods that scene events
// can call by name and counters that show what was called.
class Probe : public Component {
public:
  int number = 3;
  float ratio = 0.5f;
  std::string text = "default";
  bool flag = false;
  glm::vec3 offset{1, 2, 3};
  Ref<Object> target;
  Ref<Probe> peer;
  std::vector<Row> rows;
  std::vector<Ref<Object>> list;
  engine::Event<> onPoke;
  int pokes = 0;
  std::string lastWord;
  // Written in the created hook because a check made after the load could not tell when the
  // reference was filled in.
  bool peerSeenAtCreation = false;

  static void Describe(engine::TypeBuilder<Probe>& t) {
    // Ties the names used in scene data to members. The counters pokes and lastWord and the
    // peerSeenAtCreation flag are left out, as they are the test's own records and not scene
    // settings.
    t.Field("number", &Probe::number)
        .Field("ratio", &Probe::ratio)
        .Field("text", &Probe::text)
        .Field("flag", &Probe::flag)
        .Field("offset", &Probe::offset)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("rows", &Probe::rows)
        .Field("list", &Probe::list)
        .Field("onPoke", &Probe::onPoke);
    // Event entries in the data name these methods; Say also takes the entry's "arg".
    t.Method("Poke", &Probe::Poke).Method("Say", &Probe::Say);
  }
  void OnCreated() override { peerSeenAtCreation = static_cast<bool>(peer); }
  void Poke() { ++pokes; }
  void Say(const std::string& w) { lastWord = w; }
};

class Keeper : public Component {
public:
  int value = 0;
  static void Describe(engine::TypeBuilder<Keeper>& t) { t.Field("value", &Keeper::value); }
};

struct SceneFixture : ::testing::Test {
  testsupport::BareEngine h;
  // Must stay declared after h, since it is built from the engine's data folder and members are
  // initialised in declaration order.
  testsupport::TempAssets assets{h.data().path()};

  // Scene data names components by text, so both types need their names registered before a scene
  // is loaded. This runs again for each test.
  SceneFixture() {
    engine::TypeRegistry::Instance().Register<Probe>("Probe");
    engine::TypeRegistry::Instance().Register<Keeper>("Keeper");
  }

  // The file name decides the scene name: "Level" becomes scenes/Level.json, which Load("Level")
  // then finds.
  void WriteScene(const std::string& name, const std::string& json) { assets.Write("scenes/" + name + ".json", json); }
};

// Object 1 refers to ids 2 and 3, which come later in the data, so references can be resolved only
// once the objects exist. "peer" gives an object's id although the field wants a Probe. The
// unknown field and component type are there to cause warnings. In the template, Crate points
// inside its own hierarchy (11) and Lid points out of it (2).
const char* kLevel = R"({
  "objects": [
    {"id": 1, "name": "First", "position": [1, 0, 0], "components": [
      {"type": "Probe", "number": 42, "ratio": 0.25, "text": "hello", "flag": true,
       "offset": [4, 5, 6], "target": 2, "peer": 2,
       "rows": [{"label": "a", "count": 2, "marker": 3}, {"label": "b"}],
       "list": [2, 3, null],
       "onPoke": [{"target": 2, "component": "Probe", "method": "Poke"},
                  {"target": 2, "component": "Probe", "method": "Say", "arg": "hi"},
                  {"target": 3, "component": "Object", "method": "SetActive", "arg": false}],
       "bogusField": 1},
      {"type": "NoSuchType"}]},
    {"id": 2, "name": "Second", "components": [{"type": "Probe"}],
     "children": [{"id": 3, "name": "Child", "tag": "Marker", "active": true}]}
  ],
  "templates": [
    {"id": 10, "name": "Crate", "components": [{"type": "Probe", "target": 11, "peer": 11, "number": 9}],
     "children": [{"id": 11, "name": "Lid", "components": [{"type": "Probe", "target": 2}]}]}
  ]
})";

using SceneTest = SceneFixture;

TEST_F(SceneTest, FieldsReferencesAndWarnings) {
  WriteScene("Level", kLevel);
  ASSERT_TRUE(h->Scenes().Load("Level"));
  Object* first = h->Find("First");
  Object* second = h->Find("Second");
  Object* child = h->FindByPath("Second/Child");
  // Stops the test here if a lookup failed, because the pointers are dereferenced below.
  ASSERT_TRUE(first && second && child);
  auto* p = first->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->number, 42);
  EXPECT_FLOAT_EQ(p->ratio, 0.25f);
  EXPECT_EQ(p->text, "hello");
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->offset, glm::vec3(4, 5, 6));
  EXPECT_EQ(p->target.Get(), second);
  // The data holds the object id 2; the field's type makes the loader pick the Probe on that
  // object.
  EXPECT_EQ(p->peer.Get(), second->GetComponent<Probe>());
  EXPECT_TRUE(p->peerSeenAtCreation) << "references are resolved before any created hook";
  ASSERT_EQ(p->rows.size(), 2u);
  EXPECT_EQ(p->rows[0].label, "a");
  EXPECT_EQ(p->rows[0].marker.Get(), child);
  EXPECT_EQ(p->rows[1].count, 1); // default kept
  ASSERT_EQ(p->list.size(), 3u);
  EXPECT_EQ(p->list[1].Get(), child);
  // A null entry keeps its place as an empty reference, which is why the list has three items and
  // not two.
  EXPECT_FALSE(p->list[2]);
  // Defaults of an unconfigured component come from its member initialisers.
  EXPECT_EQ(second->GetComponent<Probe>()->number, 3);
  EXPECT_EQ(child->Tag(), "Marker");
  EXPECT_EQ(h->FindWithTag("Marker").size(), 1u);
  EXPECT_FLOAT_EQ(first->GetTransform().Position().x, 1.0f);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unknown field bogusField"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unknown component type NoSuchType"));
  // Templates are kept out of play and out of searches.
  EXPECT_EQ(h->Find("Crate"), nullptr);
  // Asking the scene by name is how a template is reached, since the ordinary search above does
  // not return it.
  EXPECT_NE(h->ActiveScene()->Template("Crate"), nullptr);
}

TEST_F(SceneTest, SceneBoundCallsSurviveRemovingRuntimeListeners) {
  WriteScene("Level", kLevel);
  ASSERT_TRUE(h->Scenes().Load("Level"));
  auto* p = h->Find("First")->GetComponent<Probe>();
  auto* other = h->Find("Second")->GetComponent<Probe>();
  int runtime = 0;
  const engine::ListenerId id = p->onPoke.AddListener([&] { ++runtime; });
  // The listeners add 1 and 10, so the total tells which of them ran: both give 11, and this one
  // alone takes it to 21.
  p->onPoke.AddListener([&] { runtime += 10; });
  p->onPoke.Invoke();
  EXPECT_EQ(other->pokes, 1);
  EXPECT_EQ(other->lastWord, "hi");
  EXPECT_EQ(runtime, 11);
  // The third entry in the data called SetActive(false) on Child, and Find passes over inactive
  // objects.
  EXPECT_EQ(h->Find("Child"), nullptr) << "SetActive(false) bound in data";
  p->onPoke.RemoveListener(id);
  p->onPoke.Invoke();
  EXPECT_EQ(runtime, 21);
  // Drops the listeners added in code but not the calls bound in scene data, so runtime stays at
  // 21 while the next Invoke still reaches the other Probe.
  p->onPoke.RemoveAllListeners();
  p->onPoke.Invoke();
  EXPECT_EQ(runtime, 21);
  // One poke for each of the three Invoke calls, including the one made after all runtime
  // listeners were gone.
  EXPECT_EQ(other->pokes, 3);
}

TEST_F(SceneTest, CopyOfATemplateCopiesFieldsAndHierarchyWithInternalReferences) {
  WriteScene("Level", kLevel);
  ASSERT_TRUE(h->Scenes().Load("Level"));
  Object* tmpl = h->ActiveScene()->Template("Crate");
  // glm takes w first, so (1, 0, 0, 0) is the identity rotation.
  Object* copy = h->Copy(*tmpl, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy, tmpl);
  // The copy must not inherit the template's out-of-play state: it is active and no longer marked
  // as a template.
  EXPECT_TRUE(copy->ActiveInHierarchy());
  EXPECT_FALSE(copy->IsTemplate());
  auto* p = copy->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->number, 9);
  // Transform's Find gives null when there is no such child, so it is tested before the object is
  // taken from it.
  Object* lid = copy->GetTransform().Find("Lid") ? &copy->GetTransform().Find("Lid")->GetObject() : nullptr;
  ASSERT_NE(lid, nullptr);
  // Inside the copied hierarchy references point at the copies...
  EXPECT_EQ(p->target.Get(), lid);
  EXPECT_EQ(p->peer.Get(), lid->GetComponent<Probe>());
  // ...outside it they keep their target.
  EXPECT_EQ(lid->GetComponent<Probe>()->target.Get(), h->Find("Second"));
  EXPECT_FLOAT_EQ(copy->GetTransform().Position().x, 5.0f);
  // A second copy is independent of the first.
  Object* again = h->Copy(*copy);
  again->GetComponent<Probe>()->number = 1;
  EXPECT_EQ(p->number, 9);
  // Copied from the first copy, whose target was its own Lid. The reference must now lead to the
  // second copy's Lid, not stay with the first.
  EXPECT_EQ(again->GetComponent<Probe>()->target->Name(), "Lid");
  EXPECT_NE(again->GetComponent<Probe>()->target.Get(), lid);
}

TEST_F(SceneTest, SceneOrderLoadsByIndexAndInFrameLoadsWaitForTheEndOfTheFrame) {
  WriteScene("One", R"({"objects": [{"name": "InOne"}]})");
  WriteScene("Two", R"({"objects": [{"name": "InTwo", "components": [{"type": "Keeper"}]}]})");
  h->Scenes().SetOrder({"One", "Two"});
  // No frame is running here, so the load takes effect before the call returns.
  ASSERT_TRUE(h->Scenes().Load(0));
  EXPECT_EQ(h->ActiveScene()->Name(), "One");
  EXPECT_EQ(h->ActiveScene()->OrderIndex(), 0);
  // An index past the end of the order and an unknown name both return false, and the current
  // scene stays.
  EXPECT_FALSE(h->Scenes().Load(5));
  EXPECT_FALSE(h->Scenes().Load("Missing"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "scene not found: Missing"));

  class Switcher : public Component {
  public:
    bool sawOldSceneAfterRequest = false;
    bool done = false;
    void OnFrame() override {
      if (done) return;
      // Set before the request, so that a later frame does not ask again.
      done = true;
      // Asked for inside a frame hook, the switch waits for the end of the frame; ending the scene
      // right here would destroy the component whose hook is still running.
      GetEngine().Scenes().Load(1);
      sawOldSceneAfterRequest = GetEngine().Find("InOne") != nullptr;
    }
  };
  Object* keeper = h->CreateObject("Survivor");
  keeper->AddComponent<Keeper>()->value = 77;
  keeper->KeepAcrossScenes();
  auto* sw = h->Find("InOne")->AddComponent<Switcher>();
  // The raw pointer dangles once the old scene goes, whereas a Ref turns empty and can still be
  // tested.
  engine::Ref<Switcher> swRef(sw);
  h.Step(1);
  EXPECT_FALSE(swRef) << "the old scene ended at the end of the frame";
  EXPECT_EQ(h->ActiveScene()->Name(), "Two");
  EXPECT_NE(h->Find("InTwo"), nullptr);
  ASSERT_NE(h->Find("Survivor"), nullptr);
  EXPECT_EQ(h->Find("Survivor")->GetComponent<Keeper>()->value, 77);
  // The survivor's Keeper and the one that scene Two brings along.
  EXPECT_EQ(h->FindComponents<Keeper>().size(), 2u);
}

TEST_F(SceneTest, BackgroundLoadHoldsActivationUntilAllowed) {
  WriteScene("One", R"({"objects": [{"name": "InOne"}]})");
  WriteScene("Two", R"({"objects": [{"name": "InTwo"}]})");
  ASSERT_TRUE(h->Scenes().Load("One"));
  EXPECT_FALSE(h->Scenes().BackgroundLoadPending());
  auto load = h->Scenes().LoadInBackground("Two");
  EXPECT_FLOAT_EQ(load->Progress(), 0.0f);
  EXPECT_TRUE(h->Scenes().BackgroundLoadPending());
  h.Step(1);
  // After one frame the data has been read, and progress stays at 0.9 until the switch; 1.0 is
  // reported only when the scene has taken over.
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  // More frames alone change nothing: the old scene goes on playing until activation is allowed.
  h.Step(5);
  EXPECT_FALSE(load->IsDone());
  EXPECT_NE(h->Find("InOne"), nullptr);
  // Held: what the next scene will be built from is there to prepare for, no switch is due yet.
  ASSERT_NE(h->Scenes().PendingSceneData(), nullptr);
  EXPECT_EQ((*h->Scenes().PendingSceneData())["objects"][0]["name"], "InTwo");
  EXPECT_FALSE(h->Scenes().BackgroundSwitchDue());
  load->SetAllowActivation(true);
  // Permission makes the switch due at once, but the scene itself changes in the next frame.
  EXPECT_TRUE(h->Scenes().BackgroundSwitchDue());
  h.Step(1);
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(h->Scenes().BackgroundLoadPending());
  EXPECT_FALSE(h->Scenes().BackgroundSwitchDue());
  EXPECT_EQ(h->Scenes().PendingSceneData(), nullptr);
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  EXPECT_NE(h->Find("InTwo"), nullptr);
  EXPECT_EQ(h->Find("InOne"), nullptr);
}

// The held scene's objects are built from its data before the switch, out of play: no hook
// runs on them and no search finds them until the switch starts their lifecycle, in the order
// a scene loaded at once gets (references resolved before any created hook).
TEST_F(SceneTest, BackgroundLoadBuildsTheSceneAheadOutOfPlay) {
  WriteScene("One", R"({"objects": [{"name": "InOne"}]})");
  WriteScene("Two", R"({"objects": [{"id": 1, "name": "InTwo", "components": [{"type": "Probe", "peer": 2}]},
                                   {"id": 2, "name": "Other", "components": [{"type": "Probe", "number": 8}]}]})");
  ASSERT_TRUE(h->Scenes().Load("One"));
  auto load = h->Scenes().LoadInBackground("Two");
  // Nothing is built inside the call itself; the work is done by the frames that follow.
  EXPECT_EQ(h->Scenes().PendingScene(), nullptr);
  h.Step(2);
  const engine::Scene* ahead = h->Scenes().PendingScene();
  ASSERT_NE(ahead, nullptr);
  EXPECT_EQ(ahead->Name(), "Two");
  // A copy of the list, so the pointers can still be compared after the switch, when the load no
  // longer offers a pending scene.
  const std::vector<Object*> built = ahead->Objects();
  ASSERT_EQ(built.size(), 2u);
  auto* probe = built[0]->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  // The component exists with its fields and references filled in, but its created hook has not
  // run.
  EXPECT_FALSE(probe->Created());
  EXPECT_EQ(probe->peer.Get(), built[1]->GetComponent<Probe>());
  EXPECT_EQ(h->Find("InTwo"), nullptr);
  // The argument asks for inactive components as well, so objects built ahead are hidden from more
  // than the ordinary search.
  EXPECT_EQ(h->FindComponents<Probe>(true).size(), 0u);
  load->SetAllowActivation(true);
  h.Step(1);
  EXPECT_EQ(h->Scenes().PendingScene(), nullptr);
  // The same address proves that the switch used the prepared objects and did not build the scene
  // a second time.
  ASSERT_EQ(h->Find("InTwo"), built[0]) << "the objects built ahead are the ones that play";
  EXPECT_TRUE(probe->Created());
  EXPECT_TRUE(probe->peerSeenAtCreation);
  EXPECT_EQ(h->Scenes().Active()->Name(), "Two");
  EXPECT_EQ(h->Scenes().Active()->OrderIndex(), h->Scenes().IndexOf("Two"));
  EXPECT_EQ(h->Find("InOne"), nullptr);
}

// Objects built for a switch that never comes go with their load: dropped with a second load
// of the scene when the other one switches, or at the engine's end while the load is still
// held (and held on to).
TEST_F(SceneTest, ScenesBuiltAheadGoWithTheirLoad) {
  WriteScene("One", R"({"objects": [{"name": "InOne"}]})");
  WriteScene("Two", R"({"objects": [{"name": "InTwo", "components": [{"type": "Probe"}]}]})");
  ASSERT_TRUE(h->Scenes().Load("One"));
  auto first = h->Scenes().LoadInBackground("Two");
  // Two loads of the same scene, each with its own handle. Only this one is allowed to activate
  // below.
  auto second = h->Scenes().LoadInBackground("Two");
  h.Step(1);
  ASSERT_NE(h->Scenes().PendingScene(), nullptr);
  second->SetAllowActivation(true);
  h.Step(1);
  EXPECT_TRUE(second->IsDone());
  EXPECT_TRUE(first->Failed()) << "a load for the scene just left is dropped";
  EXPECT_EQ(h->Scenes().PendingScene(), nullptr);
  // One Probe is in play, so the objects belonging to the dropped load were not added to the
  // scene.
  ASSERT_EQ(h->FindComponents<Probe>().size(), 1u);
}

// A plain TEST with its own engine, because the engine has to end inside the body; a fixture's
// engine would outlive the last check.
TEST(SceneBuiltAhead, GoesWithTheEngineWhenTheSwitchNeverCame) {
  // Declared outside the block so that the handle outlives the engine and can still be asked how
  // the load ended.
  std::shared_ptr<engine::SceneLoad> kept;
  {
    testsupport::BareEngine h;
    testsupport::TempAssets assets{h.data().path()};
    engine::TypeRegistry::Instance().Register<Probe>("Probe");
    assets.Write("scenes/Two.json", R"({"objects": [{"name": "InTwo", "components": [{"type": "Probe"}]}]})");
    kept = h->Scenes().LoadInBackground("Two");
    h.Step(1);
    ASSERT_NE(h->Scenes().PendingScene(), nullptr);
  }
  // The engine's end has to settle a load that was still held: it counts as failed and not as
  // done.
  EXPECT_TRUE(kept->Failed());
  EXPECT_FALSE(kept->IsDone());
}

TEST_F(SceneTest, InactiveObjectsWaitForActivationBeforeCreated) {
  WriteScene("Level", R"({"objects": [{"name": "Off", "active": false, "components": [{"type": "Probe"}]}]})");
  ASSERT_TRUE(h->Scenes().Load("Level"));
  // The default search leaves out inactive objects, as the null result further down shows, so this
  // one asks for them.
  auto* probe = h->FindComponent<Probe>(/*includeInactive=*/true);
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(probe->Created());
  EXPECT_EQ(h->FindComponent<Probe>(), nullptr);
  // The first activation runs the created hook, which loading the scene had left undone.
  probe->GetObject().SetActive(true);
  EXPECT_TRUE(probe->Created());
}

TEST_F(SceneTest, MalformedSceneDataDoesNotCrash) {
  // Valid JSON with wrong types throughout: a number as a name, text as the component list, a
  // number among the children, text as an id and a number as an object. Such parts must not stop
  // the load.
  WriteScene("Broken", R"({"objects": [{"name": 5, "components": "x", "children": [1, {"id": "a"}]}, 7]})");
  WriteScene("NotJson", "{ this is not json");
  EXPECT_TRUE(h->Scenes().Load("Broken"));
  // A file that is not a scene at all is not loaded: the scene before it stays.
  EXPECT_FALSE(h->Scenes().Load("NotJson"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "not valid JSON"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "scene NotJson cannot be loaded"));
  ASSERT_NE(h->Scenes().Active(), nullptr);
  EXPECT_EQ(h->Scenes().Active()->Name(), "Broken");
  // A frame has to run with whatever was made from the broken data.
  h.Step(1);
}

} // namespace

namespace {

// A component whose destroyed hook makes a new object (a common "spawn an effect when I go"
// pattern) while its scene is being unloaded: the newcomer is torn down too, with its hooks.
class SpawnOnDestroy : public engine::Component {
public:
  // Static because the components are gone when the test reads it. It keeps its value for the
  // whole process, so the test resets it first.
  static inline int spawnedDestroyed = 0;
  bool isSpawn = false;
  void OnDestroyed() override {
    // Ends the chain: a spawned object counts its own destruction and makes no further one, which
    // would otherwise go on without end.
    if (isSpawn) {
      ++spawnedDestroyed;
      return;
    }
    auto* spawn = GetEngine().CreateObject("Spawn")->AddComponent<SpawnOnDestroy>();
    spawn->isSpawn = true;
    // This sequence never finishes by itself, so it stops only if tearing down the spawned object
    // stops it.
    spawn->StartSequence(Forever());
  }
  engine::Sequence Forever() {
    for (;;) co_await engine::WaitNextFrame{};
  }
};

TEST_F(SceneTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
  engine::TypeRegistry::Instance().Register<SpawnOnDestroy>("SpawnOnDestroy");
  WriteScene("One", R"({"objects": [{"name": "Spawner", "components": [{"type": "SpawnOnDestroy"}]}]})");
  WriteScene("Two", R"({"objects": []})");
  ASSERT_TRUE(h->Scenes().Load("One"));
  // Reset after One is loaded and before the unload that is being measured.
  SpawnOnDestroy::spawnedDestroyed = 0;
  // Leaving One destroys Spawner, whose hook creates Spawn in the middle of the unload; Spawn then
  // has to be destroyed within this same call.
  ASSERT_TRUE(h->Scenes().Load("Two"));
  EXPECT_EQ(SpawnOnDestroy::spawnedDestroyed, 1);
  EXPECT_EQ(h->Find("Spawn"), nullptr);
  // The endless sequence must have ended with its object, not stay in the scheduler to be resumed
  // in the frames below.
  EXPECT_EQ(h->GetScheduler().RunningCount(), 0u);
  h.Step(2);
}

} // namespace
