// The persistent singleton base, with two unrelated concrete types to show their registrations
// are independent.

#include <gtest/gtest.h>

#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "services/Singleton.h"
#include "support/HeadlessEngine.h"
#include "support/TempAssets.h"

namespace {

class Radio : public Singleton<Radio> {
public:
  int channel = 1;
  // The base describes its fields first. Without that call a scene file could not set
  // isPersisitent on a Radio.
  static void Describe(engine::TypeBuilder<Radio>& t) {
    Singleton<Radio>::Describe(t);
    t.Field("channel", &Radio::channel);
  }
};

// Adds nothing, so the base's own description serves for its registration.
class Meter : public Singleton<Meter> {};

// The assets are built from the engine's data folder, so they must stay declared after it. Both
// types are registered under the names that the scene files give as their type.
struct SingletonFixture : ::testing::Test {
  testsupport::HeadlessEngine h;
  testsupport::TempAssets assets{h.data().path()};
  SingletonFixture() {
    engine::TypeRegistry::Instance().Register<Radio>("Radio");
    engine::TypeRegistry::Instance().Register<Meter>("Meter");
    assets.Write("scenes/Empty.json", R"({"objects": []})");
  }
};

using SingletonTest = SingletonFixture;

TEST_F(SingletonTest, FirstCreatedOfTwoInASceneIsRegisteredTheOtherIsDestroyed) {
  assets.Write("scenes/Two.json", R"({"objects": [
    {"name": "RadioA", "components": [{"type": "Radio", "channel": 5}]},
    {"name": "RadioB", "components": [{"type": "Radio", "channel": 9}]}]})");
  ASSERT_TRUE(h->Scenes().Load("Two"));
  // Checked before any frame: the first one created is registered as soon as the scene is loaded.
  EXPECT_EQ(Radio::Registered()->GetObject().Name(), "RadioA");
  // The duplicate's destruction takes effect within this frame.
  h.Step(1);
  EXPECT_EQ(h->Find("RadioB"), nullptr);
  EXPECT_EQ(Radio::Ins()->channel, 5);
}

// The newcomer gives way as a whole: its object goes, and its channel 3 does not overwrite the 7
// of the instance that stayed.
TEST_F(SingletonTest, PersistentInstanceOutlivesSceneLoadsAndNewcomersAreDestroyed) {
  assets.Write("scenes/WithRadio.json", R"({"objects": [
    {"name": "Radio", "components": [{"type": "Radio", "channel": 7, "isPersisitent": true}]}]})");
  assets.Write("scenes/AnotherRadio.json", R"({"objects": [
    {"name": "Radio2", "components": [{"type": "Radio", "channel": 3}]}]})");
  ASSERT_TRUE(h->Scenes().Load("WithRadio"));
  Radio* first = Radio::Ins();
  ASSERT_TRUE(h->Scenes().Load("AnotherRadio"));
  h.Step(1);
  EXPECT_EQ(Radio::Ins(), first);
  EXPECT_EQ(first->channel, 7);
  EXPECT_EQ(h->Find("Radio2"), nullptr);
}

TEST_F(SingletonTest, AccessWithNoneMakesADefaultObjectThatEndsWithItsScene) {
  ASSERT_TRUE(h->Scenes().Load("Empty"));
  Radio* made = Radio::Ins();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetObject().Name(), "Radio");
  EXPECT_EQ(made->channel, 1);
  EXPECT_FALSE(made->isPersisitent);
  // The raw pointer dangles once the scene is replaced, while the reference turns false and can
  // still be asked.
  engine::Ref<Radio> ref(made);
  ASSERT_TRUE(h->Scenes().Load("Empty"));
  EXPECT_FALSE(ref);
  // The ended instance must not be handed out again; a new one is made, enabled and ready for use.
  Radio* next = Radio::Ins();
  EXPECT_NE(next, nullptr);
  EXPECT_TRUE(next->IsEffectivelyEnabled());
}

TEST_F(SingletonTest, RegistrationsOfDifferentTypesAreIndependent) {
  ASSERT_TRUE(h->Scenes().Load("Empty"));
  Radio* radio = Radio::Ins();
  Meter* meter = Meter::Ins();
  EXPECT_EQ(meter->GetObject().Name(), "Meter");
  h->Destroy(&radio->GetObject());
  h.Step(1);
  // Registered() only looks, whereas Ins() would make a new Radio here and hide that the
  // registration was cleared.
  EXPECT_EQ(Radio::Registered(), nullptr);
  EXPECT_EQ(Meter::Registered(), meter);
  EXPECT_EQ(Meter::Ins(), meter);
}

TEST_F(SingletonTest, InstanceFoundBeforeItsOwnCreationStepIsNotTakenForADuplicate) {
  // A component created earlier in the same scene asks for the instance while the placed one is
  // still waiting for its creation step: the search finds it, and it must not then destroy itself.
  class EarlyAsker : public engine::Component {
  public:
    // Called for its effect alone: it makes the search run before the Radio's creation step.
    void OnCreated() override { Radio::Ins(); }
  };
  engine::TypeRegistry::Instance().Register<EarlyAsker>("EarlyAsker");
  // The order of the components matters: EarlyAsker comes first, so it asks while the Radio is
  // still waiting.
  assets.Write("scenes/Early.json", R"({"objects": [
    {"name": "Both", "components": [{"type": "EarlyAsker"}, {"type": "Radio", "channel": 4}]}]})");
  ASSERT_TRUE(h->Scenes().Load("Early"));
  h.Step(1);
  ASSERT_NE(h->Find("Both"), nullptr);
  // Channel 4 proves this is the placed Radio; one made by default would have 1.
  EXPECT_EQ(Radio::Ins()->channel, 4);
}

} // namespace
