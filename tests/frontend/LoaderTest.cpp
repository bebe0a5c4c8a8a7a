// The boot scene's controller: the one-time privacy consent and the timed loading bar.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/Loader.h"
#include "platform/device/Browser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoad.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "support/HeadlessEngine.h"
#include "support/TempAssets.h"

namespace {

// The numbers in the Loader's fields are object ids: 2 is the consent panel, 3 the loading panel,
// 4 the bar. The bar starts at 0.5, so a fill of 0 later on proves that the controller reset it.
constexpr const char* kBoot = R"({"objects": [
  {"id": 1, "name": "Loader", "components": [{"type": "Loader", "sceneName": "Next", "privacyPolicy": 2,
    "loading": 3, "imgLoadingFill": 4, "privacyURL": "https://example.com/privacy"}]},
  {"id": 2, "name": "privacyPolicy", "components": [{"type": "Widget"}]},
  {"id": 3, "name": "loading", "active": false, "components": [{"type": "Widget"}], "children": [
    {"id": 4, "name": "imgLoadingFill", "components": [{"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0.5}]}]}
]})";

class LoaderTest : public ::testing::Test {
protected:
  testsupport::HeadlessEngine h;
  testsupport::TempAssets assets{h.data().path()};
  std::vector<std::string> opened;

  LoaderTest() {
    assets.Write("scenes/SceneOrder.json", R"({"scenes": ["Boot", "Next"]})");
    assets.Write("scenes/Boot.json", kBoot);
    assets.Write("scenes/Next.json", R"({"objects": [{"id": 1, "name": "NextMarker"}]})");
    device::Browser::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    EXPECT_TRUE(h->Scenes().LoadOrderAsset());
  }
  // The opener captures this fixture and must not outlive it. The time scale is shared by all
  // tests and one of them sets it to 0, so it is put back here.
  ~LoaderTest() override {
    device::Browser::SetOpener(nullptr);
    engine::Time::SetTimeScale(1);
  }

  // Loads the boot scene and runs its first frame, in which the controller starts.
  Loader& Boot() {
    // The returned reference is good only while this boot scene is loaded; after a switch, call
    // Boot again or look the Loader up anew.
    EXPECT_TRUE(h->Scenes().Load("Boot"));
    h.Step();
    Loader* loader = h->FindComponent<Loader>();
    // Throws because the ASSERT macros of GoogleTest return without a value and cannot be used in
    // a function that returns one.
    if (!loader) throw std::runtime_error("no Loader in the boot scene");
    return *loader;
  }
  std::string Active() { return h->ActiveScene()->Name(); }
  static bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveInHierarchy(); }
};

TEST_F(LoaderTest, FirstLaunchAsksForConsentAndWaitsForIt) {
  Loader& loader = Boot();
  EXPECT_TRUE(Shown(loader.privacyPolicy));
  EXPECT_FALSE(Shown(loader.loading));
  // The default of -1 shows that nothing has been stored yet, not even a 0.
  EXPECT_EQ(engine::Prefs::GetInt("PrivacyPoilcy", -1), -1);
  // Longer than the 9.9 seconds the bar needs, so still being in Boot means that the controller is
  // waiting for consent.
  h.RunFor(15.0);
  EXPECT_EQ(Active(), "Boot");
  EXPECT_EQ(loader.async, nullptr);
}

TEST_F(LoaderTest, AcceptingStoresItLoadsAndTheNextLaunchGoesStraightToLoading) {
  Loader& loader = Boot();
  loader.AcceptPrivacyPolicy();
  EXPECT_EQ(engine::Prefs::GetInt("PrivacyPoilcy"), 1);
  EXPECT_FALSE(Shown(loader.privacyPolicy));
  EXPECT_TRUE(Shown(loader.loading));
  EXPECT_FLOAT_EQ(loader.imgLoadingFill->FillAmount(), 0.0f);
  h.RunFor(10.5);
  EXPECT_EQ(Active(), "Next");

  // The first loader went away with its scene, so the second launch needs its own reference.
  Loader& again = Boot();
  EXPECT_FALSE(Shown(again.privacyPolicy));
  EXPECT_TRUE(Shown(again.loading));
  ASSERT_NE(again.async, nullptr);
  EXPECT_EQ(again.async->SceneName(), "Next");
}

TEST_F(LoaderTest, TheBarTakesNinePointNineSecondsAndTheSwitchFollowsAtOnce) {
  engine::Prefs::SetInt("PrivacyPoilcy", 1);
  Loader& loader = Boot();
  ASSERT_NE(loader.async, nullptr);
  // Shares ownership of the load, so its state can still be read at the end, when the Loader that
  // started it is gone.
  const std::shared_ptr<engine::SceneLoad> load = loader.async;
  h.Step();
  EXPECT_TRUE(load->IsReady()); // ready long before the bar is full...
  EXPECT_FALSE(load->AllowActivation());
  // Two frames have run by now: one in Boot and the step above.
  int frame = 2;
  float lastFill = 0;
  // The limit of 700 frames ends the loop if the switch never comes.
  while (Active() == "Boot" && frame < 700) {
    // Read before the step, so after the loop it holds the fill from just before the switching
    // frame. That it is below 0.99 shows the switch did not come a frame late.
    lastFill = h->FindComponent<Loader>()->imgLoadingFill->FillAmount();
    h.Step();
    ++frame;
  }
  // ...but the switch waits for 0.99 at 0.1 per second (594 frames of 1/60 s, give or take
  // the rounding of the sum), and comes in the frame the bar gets there.
  EXPECT_EQ(Active(), "Next");
  EXPECT_GE(frame, 594);
  EXPECT_LE(frame, 595);
  EXPECT_LT(lastFill, 0.99f);
  EXPECT_TRUE(load->IsDone());
}

TEST_F(LoaderTest, ATimeScaleLeftAtZeroDoesNotFreezeTheBar) {
  engine::Prefs::SetInt("PrivacyPoilcy", 1);
  engine::Time::SetTimeScale(0);
  Boot();
  // The controller puts the scale back to 1 when it starts. The 10 seconds that follow are then
  // enough for the 9.9 of the bar.
  EXPECT_EQ(engine::Time::TimeScale(), 1.0);
  h.RunFor(10.0);
  EXPECT_EQ(Active(), "Next");
}

TEST_F(LoaderTest, WithoutABarTheSceneLoadsAtOnce) {
  // Replaces the scene written by the constructor with one whose Loader has no panels and no bar.
  assets.Write("scenes/Boot.json", R"({"objects": [{"id": 1, "name": "Loader", "components": [
    {"type": "Loader", "sceneName": "Next"}]}]})");
  engine::Prefs::SetInt("PrivacyPoilcy", 1);
  // Boot() is no use here: the Loader is already gone after the first frame, and the helper would
  // throw.
  ASSERT_TRUE(h->Scenes().Load("Boot"));
  h.Step();
  EXPECT_EQ(Active(), "Next"); // at the end of the controller's first frame
  // One load for Boot and one for Next, so the scene was not loaded twice.
  EXPECT_EQ(h->Scenes().LoadCount(), 2);
}

TEST_F(LoaderTest, ThePolicyLinkOpensAnHttpsAddressAndNothingElse) {
  Loader& loader = Boot();
  loader.OpenPrivacyPolicy();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
  loader.privacyURL = "file:///etc/passwd";
  loader.OpenPrivacyPolicy();
  // Browser::IsOpenable accepts plain http, so this refusal is the Loader's own, stricter rule.
  loader.privacyURL = "http://example.com/privacy"; // only https addresses are opened
  loader.OpenPrivacyPolicy();
  loader.privacyURL = "";
  loader.OpenPrivacyPolicy();
  loader.privacyURL = "https://example.com/$(reboot)";  // handed on as one argument, never to a shell
  loader.OpenPrivacyPolicy();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy", "https://example.com/$(reboot)"}));
  EXPECT_EQ(Active(), "Boot");
}

TEST_F(LoaderTest, ASecondAcceptDoesNotStartASecondLoad) {
  Loader& loader = Boot();
  loader.AcceptPrivacyPolicy();
  h.Step();
  const auto first = loader.async;
  loader.AcceptPrivacyPolicy();
  h.Step();
  // The same load object as before means the second accept changed nothing.
  EXPECT_EQ(loader.async, first);
}

} // namespace
