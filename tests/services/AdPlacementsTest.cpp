// The banner and interstitial placements on scene objects and buttons.

#include "AdsFixture.h"
#include "platform/ads/Banner.h"
#include "platform/ui/Button.h"
#include "services/ShowBannerAd.h"
#include "services/ShowInterstitialAd.h"
#include "platform/engine/SceneManager.h"
#include "support/TempAssets.h"

using engine::Time;

namespace {

// The base fixture writes the device and network profiles in its constructor, so they are in place
// before SetUp makes the manager. Each test starts with both full-screen formats loaded.
class AdPlacementsTest : public AdsFixture {
protected:
  AdsManager* ads = nullptr;
  void SetUp() override {
    ads = MakeManager();
    ASSERT_TRUE(Ready(ads));
  }
};

TEST_F(AdPlacementsTest, BannerComesHalfASecondAfterEachEnablingAndHidesAtEachDisabling) {
  engine::Object* screen = h->CreateObject("Screen");
  auto* placement = screen->AddComponent<ShowBannerAd>();
  // Set after the component is already enabled, which is early enough because the banner is only
  // requested half a second later.
  placement->adPosition = BannerPosition::Bottom;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::size_t loads = LoadsOf("banner");
    // No frame has run since the placement was enabled, by AddComponent in the first round and by
    // SetActive(true) at the end of the first round for the second. This is therefore the moment
    // of enabling.
    const double enabledAt = Time::Now();
    ASSERT_TRUE(StepUntil([&] { return LoadsOf("banner") == loads + 1; }, 2.0));
    // The load is noticed only between whole frames, so the measured time may be off by about a
    // frame.
    EXPECT_NEAR(Time::Now() - enabledAt, 0.5, 1.5 * testsupport::HeadlessEngine::kFrame);
    const std::shared_ptr<ads::Banner> banner = ads->_adBanner;
    ASSERT_TRUE(StepUntil([&] { return banner->IsVisible(); }, 2.0));
    EXPECT_EQ(banner->Anchor(), ads::BannerAnchor::Bottom);
    screen->SetActive(false);
    EXPECT_TRUE(banner->IsHidden());
    EXPECT_EQ(banner->GetState(), ads::Banner::State::Loaded); // hidden, not gone
    screen->SetActive(true);
  }
  // The shared pointer keeps the banner object alive, so its state can still be read after the
  // manager has let go of it.
  const std::shared_ptr<ads::Banner> last = ads->_adBanner;
  // Destroying the placement goes further than disabling it: the banner is destroyed and the
  // manager's pointer cleared, where disabling only hid it.
  h->Destroy(placement);
  h.Step();
  EXPECT_EQ(last->GetState(), ads::Banner::State::Destroyed);
  EXPECT_EQ(ads->_adBanner, nullptr);
}

TEST_F(AdPlacementsTest, InterstitialOnEnableAndOnEveryClickWithoutACallback) {
  engine::Object* screen = h->CreateObject("Screen");
  // Kept inactive until both flags are set, since the placement acts on them at the moment it is
  // enabled.
  screen->SetActive(false);
  auto* button = screen->AddComponent<ui::Button>();
  auto* placement = screen->AddComponent<ShowInterstitialAd>();
  placement->onEnable = true;
  placement->onButtonClick = true;
  screen->SetActive(true);
  EXPECT_EQ(placement->_btnComp.Get(), button);
  ASSERT_NE(ads::AdOverlay::Showing(), nullptr); // shown at once
  EXPECT_FALSE(ads->_intAdCallback);
  ads::AdOverlay::Showing()->Close();
  h.Step();

  // The click while the used ad is held starts a load; a click once it is ready shows it.
  ASSERT_TRUE(button->Click());
  // The click that finds no ad ready does not show one later by itself; a second click is needed.
  EXPECT_EQ(ads::AdOverlay::Showing(), nullptr);
  // The fixture's network profile answers an interstitial load after 0.2 s, so two seconds leave
  // ample room.
  ASSERT_TRUE(StepUntil([&] { return ads->IsIntAdLoaded(); }, 2.0));
  ASSERT_TRUE(button->Click());
  EXPECT_NE(ads::AdOverlay::Showing(), nullptr);
}

TEST_F(AdPlacementsTest, DisablingTakesEveryRunTimeClickListenerOfTheButtonButNotSceneBoundOnes) {
  engine::Object* screen = h->CreateObject("Screen");
  screen->SetActive(false);
  auto* button = screen->AddComponent<ui::Button>();
  auto* placement = screen->AddComponent<ShowInterstitialAd>();
  placement->onButtonClick = true;
  engine::BoundCall bound;
  bound.target = screen;
  bound.component = "Object";
  bound.method = "SetActive";
  bound.arg = true;
  // Put straight into the event's bound list, as a call from scene data, which is counted apart
  // from listeners added at run time.
  button->onClick.Bound().push_back(bound);
  screen->SetActive(true);
  int other = 0;
  button->onClick.AddListener([&] { ++other; }); // a click sound, say
  // One is the placement's own, added when the object was enabled, and the other is the counter.
  EXPECT_EQ(button->onClick.RuntimeCount(), 2u);

  screen->SetActive(false);
  // The counter goes as well, although the placement did not add it. Code that adds its own
  // listener to such a button has to add it again after each disabling.
  EXPECT_EQ(button->onClick.RuntimeCount(), 0u);
  EXPECT_EQ(button->onClick.BoundCount(), 1u);
  screen->SetActive(true);
  EXPECT_EQ(button->onClick.RuntimeCount(), 1u); // only the placement's own comes back
  ASSERT_TRUE(button->Click());
  // The click reaches the placement, which shows its ad, but no longer the counter.
  EXPECT_EQ(other, 0);
  EXPECT_NE(ads::AdOverlay::Showing(), nullptr);
}

} // namespace

namespace {

using AdSceneDataTest = AdsFixture;

TEST_F(AdSceneDataTest, ManagerAndPlacementsTakeTheirSettingsFromSceneData) {
  testsupport::TempAssets assets(h.data().path());
  assets.Write("scenes/Menu.json", R"({"objects": [
    {"id": 1, "name": "Ads", "components": [{"type": "AdsManager", "isPersisitent": true, "minMemory": 2048,
      "AdloadError": 2,
      "adUnits": {"bannerId": "menu/banner", "intId": "menu/int", "rewardId": "menu/reward",
                  "intReloadTime": 4, "rewardReloadTime": 6, "debugging": true, "testAds": false}}]},
    {"id": 2, "name": "NoVideo", "active": false},
    {"id": 3, "name": "Screen", "components": [{"type": "ShowBannerAd", "adPosition": "BottomLeft", "bannerSize": "SmartBanner"}]}]})");
  ASSERT_TRUE(h->Scenes().Load("Menu"));
  AdsManager* m = AdsManager::Ins();
  EXPECT_EQ(m->GetObject().Name(), "Ads");
  EXPECT_EQ(m->minMemory, 2048);
  ASSERT_NE(m->AdloadError.Get(), nullptr);
  // The scene gives object id 2, which is resolved to the object itself even though that object is
  // inactive.
  EXPECT_EQ(m->AdloadError->Name(), "NoVideo");
  EXPECT_EQ(m->adUnits.rewardId, "menu/reward");
  EXPECT_EQ(m->adUnits.rewardReloadTime, 6.0f);
  auto* placement = h->Find("Screen")->GetComponent<ShowBannerAd>();
  EXPECT_EQ(placement->adPosition, BannerPosition::BottomLeft);
  EXPECT_EQ(placement->bannerSize, BannerStyle::SmartBanner);
  ASSERT_TRUE(StepUntil([m] { return m->_adBanner && m->_adBanner->IsVisible(); }));
  EXPECT_EQ(m->_adBanner->UnitId(), "menu/banner");
  // The scene's "SmartBanner" style reaches the ad layer as an anchored adaptive size, so the two
  // names are not expected to match.
  EXPECT_EQ(m->_adBanner->Size().kind, ads::BannerSize::Kind::AnchoredAdaptive);
  EXPECT_EQ(m->_adBanner->Anchor(), ads::BannerAnchor::BottomLeft);
}

} // namespace
