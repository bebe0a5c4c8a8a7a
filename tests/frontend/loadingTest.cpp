// The loading scene's controller: a random tip and the next scene of the order behind the bar.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "frontend/loading.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoad.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/HeadlessEngine.h"
#include "support/TempAssets.h"

namespace {

// Runs the loading controller in a headless engine on scene files written into that engine's data
// folder, and checks which tip it picks, which scene it loads and when. The fixture writes a
// four-scene order and one file per scene, and a test may replace a file or the order before it
// loads a scene. Start loads a scene and steps one frame, and the tests then run simulated time
// and compare the active scene's name.
constexpr const char* kLoading = R"({"objects": [
  {"id": 1, "name": "Loading", "components": [{"type": "loading", "imgLoadingFill": 3, "txtTip": 2,
    "tips": ["Drift for points", "Mind the traffic", "Park gently"]}]},
  {"id": 2, "name": "txtTip", "components": [{"type": "Text", "text": "-"}]},
  {"id": 3, "name": "imgLoadingFill", "components": [{"type": "Image", "fillMethod": "Horizontal"}]}
]})";

class LoadingTest : public ::testing::Test {
protected:
  testsupport::HeadlessEngine h;
  // Built from h's data folder, so it must stay declared after h: members are constructed in
  // declaration order.
  testsupport::TempAssets assets{h.data().path()};

  LoadingTest() {
    assets.Write("scenes/SceneOrder.json", R"({"scenes": ["Boot", "MainMenu", "Loading", "Game"]})");
    assets.Write("scenes/Loading.json", kLoading);
    for (const char* name : {"Boot", "MainMenu", "Game", "Elsewhere"})
      assets.Write(std::string("scenes/") + name + ".json", R"({"objects": []})");
    EXPECT_TRUE(h->Scenes().LoadOrderAsset());
  }
  // The time scale is static and outlives the fixture, so a test that sets it to zero must not
  // pass that on to the next.
  ~LoadingTest() override { engine::Time::SetTimeScale(1); }

  loading& Start(const std::string& scene = "Loading") {
    EXPECT_TRUE(h->Scenes().Load(scene));
    h.Step();
    loading* l = h->FindComponent<loading>();
    // Throws because a reference cannot be returned for a missing controller, and an EXPECT would
    // let the test run on.
    if (!l) throw std::runtime_error("no loading controller in " + scene);
    return *l;
  }
  std::string Active() { return h->ActiveScene()->Name(); }
};

TEST_F(LoadingTest, ShowsOneOfTheTipsAndEachCanComeUp) {
  std::set<std::string> seen;
  // Each pass loads the scene anew for a fresh pick. With even odds, a given tip is missed in all
  // 30 loads with a chance of (2/3)^30, about 5 in a million.
  for (int i = 0; i < 30; ++i) seen.insert(Start().txtTip->text);
  EXPECT_EQ(seen, (std::set<std::string>{"Drift for points", "Mind the traffic", "Park gently"}));
}

TEST_F(LoadingTest, LoadsTheNextSceneOfTheOrderWhenTheBarIsFull) {
  loading& l = Start();
  ASSERT_NE(l.async, nullptr);
  EXPECT_EQ(l.async->SceneName(), "Game");
  // At 9.8 seconds the load is ready but the bar is below 0.99, so the bar, not the load, holds
  // back the switch. Another 0.15 seconds brings it.
  h.RunFor(9.8);
  EXPECT_EQ(Active(), "Loading");
  EXPECT_TRUE(l.async->IsReady());
  EXPECT_LT(l.imgLoadingFill->FillAmount(), 0.99f);
  h.RunFor(0.15);
  EXPECT_EQ(Active(), "Game");
}

TEST_F(LoadingTest, ATimeScaleLeftAtZeroDoesNotFreezeTheBar) {
  engine::Time::SetTimeScale(0);
  Start();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0);
  h.RunFor(10.0);
  EXPECT_EQ(Active(), "Game");
}

TEST_F(LoadingTest, WithoutABarTheNextSceneLoadsAtOnce) {
  assets.Write("scenes/Loading.json", R"({"objects": [{"id": 1, "name": "Loading", "components": [{"type": "loading"}]}]})");
  ASSERT_TRUE(h->Scenes().Load("Loading"));
  h.Step();
  EXPECT_EQ(Active(), "Game"); // at the end of the controller's first frame
  // One load is the test's own and the other the controller's, so the next scene was requested
  // just once.
  EXPECT_EQ(h->Scenes().LoadCount(), 2);
}

TEST_F(LoadingTest, OutsideTheOrderOrLastInItThereIsNothingToLoad) {
  assets.Write("scenes/Elsewhere.json", kLoading);
  Start("Elsewhere");
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no scene follows"));
  h.RunFor(11.0);
  EXPECT_EQ(Active(), "Elsewhere"); // not the boot scene at position 0

  h->Scenes().SetOrder({"Boot", "Loading"});
  // Without this the message from the first half would satisfy the second check.
  engine::Log::Clear();
  Start();
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no scene follows"));
  h.RunFor(11.0);
  EXPECT_EQ(Active(), "Loading");
}

} // namespace
