// The ads manager on the local ad network: the gates, the start-up requests, the state machine of
// each full-screen format, the callback contract, banners and the manager's own destruction.

#include <vector>

#include "AdsFixture.h"
#include "platform/ads/Banner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using engine::Log;
using engine::LogLevel;
using engine::Time;

namespace {

using AdsManagerTest = AdsFixture;

// Each closed gate is tried alone: 1024 MB fails on a working network, and 4096 MB fails without
// one. The memory limit is exclusive, so 1025 MB is the least that passes.
TEST_F(AdsManagerTest, AdsNeedTheNetworkAndMoreThanMinMemory) {
  struct Case {
    int memory;
    const char* reachability;
    bool ads;
  };
  const std::vector<Case> cases{{1024, "ViaLocalArea", false},
                                {1025, "ViaLocalArea", true},
                                {4096, "NotReachable", false},
                                {4096, "ViaCarrierData", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.memory) + " MB, " + c.reachability);
    // The network is shared by all the cases. Without the reset, the requests made in the second
    // case would still be listed when the third expects none.
    ads::AdNetwork::Current().Reset();
    Device(c.memory, c.reachability);
    AdsManager* m = MakeManager();
    EXPECT_EQ(m->CanShowAds(), c.ads);
    // The request is an optional, left empty while a gate is closed.
    EXPECT_EQ(m->CreateAdRequest().has_value(), c.ads);
    // Three seconds cover initialisation and both start-up loads where ads are allowed. Where they
    // are not, they give a stray request time to show up.
    h.RunFor(3.0);
    EXPECT_EQ(ads::AdNetwork::Current().Initialized(), c.ads);
    EXPECT_EQ(m->IsIntAdLoaded(), c.ads);
    EXPECT_EQ(m->IsRewardAdLoaded(), c.ads);
    // With a gate closed the show calls must do nothing at all: no reward is paid, not even in a
    // later frame, and no banner object is made.
    if (!c.ads) {
      EXPECT_TRUE(ads::AdNetwork::Current().Loads().empty());
      int paid = 0;
      m->ShowRewardAd([&] { ++paid; });
      m->ShowBannerAd(BannerStyle::Banner, BannerPosition::Top);
      h.RunFor(1.0);
      EXPECT_EQ(paid, 0);
      EXPECT_EQ(m->_adBanner, nullptr);
    }
    // Each case makes its own manager, so this one is destroyed, and a frame stepped for that to
    // take effect, before the next is made.
    h->Destroy(&m->GetObject());
    h.Step();
  }
}

// Test ads swap both unit ids for the network's test ids, but an empty rewardId still turns the
// rewarded request off, as the second case shows.
TEST_F(AdsManagerTest, StartUpRequestsTheInterstitialThenTheRewardedHalfASecondLater) {
  struct Case {
    bool testAds;
    const char* rewardId;
    const char* interstitialUnit;
    const char* rewardedUnit; // null: no rewarded request at all
  };
  const std::vector<Case> cases{
      {true, "unit/rewarded", ads::AdNetwork::kTestInterstitialUnitId, ads::AdNetwork::kTestRewardedUnitId},
      {true, "", ads::AdNetwork::kTestInterstitialUnitId, nullptr},
      {false, "unit/rewarded", "unit/interstitial", "unit/rewarded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("testAds ") + (c.testAds ? "on" : "off") + ", rewardId '" + c.rewardId + "'");
    ads::AdNetwork::Current().Reset();
    Log::Clear();
    AdUnits units = Units();
    units.testAds = c.testAds;
    units.rewardId = c.rewardId;
    AdsManager* m = MakeManager(units);
    // The wait ends on the first frame that lists a load, so the time read next is the request's
    // own to within a frame.
    ASSERT_TRUE(StepUntil([] { return !ads::AdNetwork::Current().Loads().empty(); }));
    const double interstitialAt = Time::Now();
    EXPECT_EQ(ads::AdNetwork::Current().Loads()[0].unitId, c.interstitialUnit);
    EXPECT_TRUE(Log::Has(LogLevel::Debug, "LoadAds"));
    EXPECT_TRUE(Log::Has(LogLevel::Debug, std::string("RequestInterstitialAd: ") + c.interstitialUnit));
    // Where no rewarded request is due, the wait must run its full three seconds and return false.
    const bool rewarded = StepUntil([] { return ads::AdNetwork::Current().Loads().size() > 1; }, 3.0);
    EXPECT_EQ(rewarded, c.rewardedUnit != nullptr);
    if (c.rewardedUnit) {
      // Requests are seen only between frames, hence the tolerance of one and a half frames: 1.5 /
      // 60 = 0.025 s around the half second.
      EXPECT_NEAR(Time::Now() - interstitialAt, 0.5, 1.5 * testsupport::HeadlessEngine::kFrame);
      EXPECT_EQ(ads::AdNetwork::Current().Loads()[1].unitId, c.rewardedUnit);
    }
    h->Destroy(&m->GetObject());
    h.Step();
  }
}

// The flag may silence the log but not the ads, so the manager must still become ready before the
// lines are searched.
TEST_F(AdsManagerTest, WithoutDebuggingTheManagerWritesNothing) {
  AdUnits units = Units();
  units.debugging = false;
  AdsManager* m = MakeManager(units);
  ASSERT_TRUE(Ready(m));
  for (const auto& line : Log::Lines()) {
    EXPECT_EQ(line.text.find("LoadAds"), std::string::npos);
    EXPECT_EQ(line.text.find("RequestInterstitialAd"), std::string::npos);
  }
}

// Two reloads follow a closed interstitial: one at once if a show is asked for meanwhile, and one
// timed two seconds after the close. The first does not cancel the second.
TEST_F(AdsManagerTest, InterstitialClosesRunsItsCallbackOnceAndReloadsAfterTheDelayInGameTime) {
  AdsManager* m = MakeManager();
  ASSERT_TRUE(Ready(m));
  int calls = 0;
  std::thread::id ranOn;
  m->ShowInterstitialAd([&] {
    ++calls;
    ranOn = std::this_thread::get_id();
  });
  ads::AdOverlay* overlay = ads::AdOverlay::Showing();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->IsRewarded());
  EXPECT_FALSE(m->IsIntAdLoaded()); // on screen

  // The click only closes the overlay. The callback waits for the next frame, which brings it to
  // the main thread.
  ASSERT_TRUE(overlay->btnClose->Click());
  EXPECT_EQ(calls, 0);
  h.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ranOn, mainThread);
  // The callback is dropped once it has run, so a later close cannot run it again.
  EXPECT_FALSE(m->_intAdCallback);
  EXPECT_TRUE(Log::Has(LogLevel::Debug, "Interstitial ad full screen content closed."));
  const double closedAt = Time::Now();

  // The used ad stays held but cannot show: a show request loads a new one at once.
  const std::size_t loads = LoadsOf("interstitial");
  // The test keeps its own pointer, since the manager lets go of the used ad when it requests
  // another and its destroyed state could not be read otherwise.
  std::shared_ptr<ads::Interstitial> used = m->_adInterstitial;
  m->ShowInterstitialAd(nullptr);
  EXPECT_EQ(LoadsOf("interstitial"), loads + 1);
  EXPECT_TRUE(used->IsDestroyed());
  ASSERT_TRUE(StepUntil([m] { return m->IsIntAdLoaded(); }, 1.0));
  std::shared_ptr<ads::Interstitial> early = m->_adInterstitial;

  // The timed reload still comes, in game time: frozen time holds it back.
  Time::SetTimeScale(0.0);
  // Five seconds of frames are well past the two-second delay, yet no load may start while the
  // time scale is zero.
  h.RunFor(5.0);
  EXPECT_EQ(LoadsOf("interstitial"), loads + 1);
  Time::SetTimeScale(1.0);
  ASSERT_TRUE(StepUntil([&] { return LoadsOf("interstitial") == loads + 2; }));
  // Time::Now() stood still during the freeze, so the five frozen seconds do not count and the
  // difference is still two seconds.
  EXPECT_NEAR(Time::Now() - closedAt, 2.0, 1.5 * testsupport::HeadlessEngine::kFrame);
  // The timed reload does not look whether an ad is ready: the one loaded on demand is destroyed
  // without having been shown.
  EXPECT_TRUE(early->IsDestroyed()); // replaced
  EXPECT_TRUE(StepUntil([m] { return m->IsIntAdLoaded(); }, 1.0));
  EXPECT_NE(m->_adInterstitial, early);
  EXPECT_EQ(calls, 1);
}

// The callback and the timed reload both hang on the close, and an ad that never opened never
// closes. The manager therefore stays as it was before the show, apart from the callback it now
// holds.
TEST_F(AdsManagerTest, InterstitialThatFailsToOpenKeepsItsCallbackAndSchedulesNothing) {
  Network(R"({"initSeconds": 0.1, "interstitial": {"latencySeconds": 0.2, "failToOpen": true}})");
  AdsManager* m = MakeManager();
  ASSERT_TRUE(StepUntil([m] { return m->IsIntAdLoaded(); }));
  int first = 0, second = 0;
  m->ShowInterstitialAd([&] { ++first; });
  h.Step();
  EXPECT_TRUE(Log::Has(LogLevel::Error,
                       "Interstitial ad failed to open full screen content with error : Code 0: The ad could not be presented."));
  EXPECT_EQ(ads::AdOverlay::Showing(), nullptr);
  ASSERT_TRUE(m->_intAdCallback);
  const std::size_t loads = LoadsOf("interstitial");
  const std::shared_ptr<ads::Interstitial> held = m->_adInterstitial;
  // Ten seconds is five times the reload delay, enough for a wrongly scheduled load to appear.
  h.RunFor(10.0);
  EXPECT_EQ(LoadsOf("interstitial"), loads);
  EXPECT_EQ(m->_adInterstitial, held);
  // The ad still counts as loaded, so the next show tries the same one instead of requesting
  // another.
  EXPECT_TRUE(m->IsIntAdLoaded());
  // The next show replaces the kept callback.
  m->ShowInterstitialAd([&] { ++second; });
  // Called by hand, because this network never lets the ad open and close. Only the second counter
  // moves, which proves the first callback was overwritten rather than queued.
  m->_intAdCallback();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// The reward is paid when the video ends, not when it is shown, and must arrive even though the
// game is paused meanwhile.
TEST_F(AdsManagerTest, RewardedCallbackRunsOnceOnTheMainThreadInALaterFrameWhenWatchedToTheEnd) {
  AdsManager* m = MakeManager();
  ASSERT_TRUE(Ready(m));
  int paid = 0;
  std::thread::id ranOn;
  std::uint64_t paidFrame = 0;
  // Taken before the show, so that a payment made inside the call itself would carry this same
  // frame number and fail the comparison below.
  const std::uint64_t showFrame = Time::FrameCount();
  m->ShowRewardAd([&] {
    ++paid;
    ranOn = std::this_thread::get_id();
    paidFrame = Time::FrameCount();
  });
  EXPECT_EQ(paid, 0);
  ads::AdOverlay* overlay = ads::AdOverlay::Showing();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->IsRewarded());
  EXPECT_FALSE(m->IsRewardAdLoaded());

  // The car is out of fuel: game time stands still, the video plays on in real time.
  Time::SetTimeScale(0.0);
  const double shownAt = Time::RealNow();
  ASSERT_TRUE(StepUntil([&] { return paid == 1; }, 6.0));
  // The video lasts four seconds of real time. Three frames, 0.05 s, are allowed for the end to be
  // noticed and the callback to be passed on.
  EXPECT_NEAR(Time::RealNow() - shownAt, 4.0, 3 * testsupport::HeadlessEngine::kFrame);
  EXPECT_GT(paidFrame, showFrame);
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(ads::AdOverlay::Showing(), nullptr);
  Time::SetTimeScale(1.0);

  // A new ad arrives without a show being asked for. The five seconds after it would reveal a
  // second payment for the same video.
  ASSERT_TRUE(StepUntil([m] { return m->IsRewardAdLoaded(); }));
  EXPECT_TRUE(Log::Has(LogLevel::Debug, "Rewarded ad full screen content closed."));
  h.RunFor(5.0);
  EXPECT_EQ(paid, 1);
}

// Leaving the video before its end, by the close button or as the network's injected player.
class RewardedLeftEarly : public AdsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(RewardedLeftEarly, PaysNothingAndAShowOfTheUsedAdOnlyStartsALoad) {
  // True makes the network leave the four-second video after one second; false has the test close
  // the overlay after the same second.
  const bool injected = GetParam();
  if (injected)
    Network(R"({"initSeconds": 0.1, "rewarded": {"latencySeconds": 0.2, "durationSeconds": 4, "earlyCloseSeconds": 1}})");
  AdsManager* m = MakeManager();
  ASSERT_TRUE(Ready(m));
  int paid = 0;
  m->ShowRewardAd([&] { ++paid; });
  ASSERT_NE(ads::AdOverlay::Showing(), nullptr);
  if (!injected) {
    h.RunFor(1.0);
    ads::AdOverlay::Showing()->Close();
  }
  // The limit lies between the early close at one second and the natural end at four, so an
  // injected video that played to its end would fail here.
  ASSERT_TRUE(StepUntil([] { return ads::AdOverlay::Showing() == nullptr; }, 2.0));
  h.Step(); // the close reaches the manager

  // Shown already: nothing shows, a load starts at once, and this callback is dropped for good.
  ASSERT_FALSE(m->IsRewardAdLoaded());
  // Counted right before the show and compared with no frame in between, so the extra load can
  // only come from the show itself.
  const std::size_t loads = LoadsOf("rewarded");
  int dropped = 0;
  m->ShowRewardAd([&] { ++dropped; });
  EXPECT_EQ(ads::AdOverlay::Showing(), nullptr);
  EXPECT_EQ(LoadsOf("rewarded"), loads + 1);
  // Long enough for the new ad to load and for either callback to run late. The dropped one is not
  // saved up for the ad its request brought in.
  h.RunFor(10.0);
  EXPECT_TRUE(m->IsRewardAdLoaded());
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(paid, 0);
}

// Runs the test twice, with false for the button and true for the injected close.
INSTANTIATE_TEST_SUITE_P(ByButtonOrInjection, RewardedLeftEarly, ::testing::Bool());

TEST_F(AdsManagerTest, FailedRewardedLoadEndsTheSupply) {
  Network(R"({"initSeconds": 0.1, "interstitial": {"latencySeconds": 0.2}, "rewarded": {"latencySeconds": 0.2, "noFill": true}})");
  AdsManager* m = MakeManager();
  // The interstitial loading shows that the gates are open and the network is up, so the missing
  // rewarded ad is due to the no-fill alone.
  ASSERT_TRUE(StepUntil([m] { return m->IsIntAdLoaded(); }));
  // Thirty seconds leave room for any retry; the single load counted at the end shows there is
  // none.
  h.RunFor(30.0);
  EXPECT_TRUE(Log::Has(LogLevel::Debug, "Rewarded ad failed to load an ad with error : Code 3: No fill."));
  EXPECT_FALSE(m->IsRewardAdLoaded());
  EXPECT_EQ(m->_adReward, nullptr);
  int paid = 0;
  // With no ad held, a show does not even start a load, unlike a show of a used ad, which does.
  m->ShowRewardAd([&] { ++paid; });
  h.RunFor(5.0);
  EXPECT_EQ(LoadsOf("rewarded"), 1u);
  EXPECT_EQ(paid, 0);
}

TEST_F(AdsManagerTest, FailedRewardedShowKeepsTheAdAndSchedulesNothing) {
  Network(R"({"initSeconds": 0.1, "rewarded": {"latencySeconds": 0.2, "failToOpen": true}})");
  AdsManager* m = MakeManager();
  ASSERT_TRUE(Ready(m));
  // Kept to show that the manager still holds this very ad afterwards, not an equal one loaded in
  // its place.
  const std::shared_ptr<ads::RewardedVideo> held = m->_adReward;
  int paid = 0;
  m->ShowRewardAd([&] { ++paid; });
  h.Step();
  EXPECT_TRUE(Log::Has(LogLevel::Error,
                       "Rewarded ad failed to open full screen content with error : Code 0: The ad could not be presented."));
  // Neither a reload nor a payment may follow: the load count stays at the one made on start-up.
  h.RunFor(10.0);
  EXPECT_EQ(m->_adReward, held);
  EXPECT_TRUE(m->IsRewardAdLoaded());
  EXPECT_EQ(LoadsOf("rewarded"), 1u);
  EXPECT_EQ(paid, 0);
}

TEST_F(AdsManagerTest, BannerSizesAndPositions) {
  AdsManager* m = MakeManager();
  // Banners are requested by hand, so initialisation is enough and the full-screen ads need not be
  // loaded.
  ASSERT_TRUE(StepUntil([] { return ads::AdNetwork::Current().Initialized(); }));
  struct Case {
    BannerStyle style;
    BannerPosition position;
    glm::vec2 size;
    glm::vec2 min; // bottom-left corner on the 1280 x 720 screen
  };
  // The corners follow from the sizes. The 320 wide banner is centred at (1280 - 320) / 2 = 480;
  // the rectangle starts at 1280 - 300 = 980 and 720 - 250 = 470; the smart banner spans the width
  // and starts at 720 - 90 = 630.
  const std::vector<Case> cases{
      {BannerStyle::Banner, BannerPosition::Bottom, {320, 50}, {480, 0}},
      {BannerStyle::MediumRectangle, BannerPosition::TopRight, {300, 250}, {980, 470}},
      {BannerStyle::SmartBanner, BannerPosition::Top, {1280, 90}, {0, 630}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    m->ShowBannerAd(c.style, c.position);
    EXPECT_TRUE(Log::Has(LogLevel::Debug, "RequestBanner: unit/banner"));
    std::shared_ptr<ads::Banner> banner = m->_adBanner;
    // A banner shows only once its load has arrived, and its rectangle is measured after that.
    ASSERT_TRUE(StepUntil([&] { return banner->IsVisible(); }, 2.0));
    const ui::Rect r = banner->View()->GetComponent<ui::Image>()->ScreenRect();
    EXPECT_EQ(r.Size(), c.size);
    EXPECT_EQ(r.min, c.min);
    // Destroyed before the next case, because showing another banner would leave this one on
    // screen.
    m->DestroyBannerAd();
  }
}

// The manager keeps a pointer to one banner. A second show overwrites it without hiding or
// destroying the first, so hide and destroy act on the latest banner alone.
TEST_F(AdsManagerTest, ANewBannerLeavesTheOldOneUpAndOnlyTheNewestIsHiddenOrDestroyed) {
  AdsManager* m = MakeManager();
  ASSERT_TRUE(StepUntil([] { return ads::AdNetwork::Current().Initialized(); }));
  m->ShowBannerAd(BannerStyle::Banner, BannerPosition::Bottom);
  // These copies let the test follow both banners after the manager has let go of them.
  const std::shared_ptr<ads::Banner> first = m->_adBanner;
  m->ShowBannerAd(BannerStyle::Banner, BannerPosition::Top);
  const std::shared_ptr<ads::Banner> second = m->_adBanner;
  ASSERT_TRUE(StepUntil([&] { return first->IsVisible() && second->IsVisible(); }, 2.0));
  EXPECT_EQ(ads::AdNetwork::Current().LiveBanners().size(), 2u);

  m->HideBannerAd();
  EXPECT_TRUE(first->IsVisible());
  EXPECT_FALSE(second->IsVisible());
  m->DestroyBannerAd();
  h.Step();
  EXPECT_EQ(second->GetState(), ads::Banner::State::Destroyed);
  EXPECT_EQ(second->View(), nullptr);
  EXPECT_EQ(m->_adBanner, nullptr);
  m->HideBannerAd(); // nothing held: the first one stays up
  m->DestroyBannerAd();
  EXPECT_TRUE(first->IsVisible());
  EXPECT_EQ(ads::AdNetwork::Current().LiveBanners().size(), 1u);
}

TEST_F(AdsManagerTest, DestroyingTheManagerTakesBannerAndInterstitialButKeepsTheRewardedAd) {
  AdsManager* m = MakeManager();
  ASSERT_TRUE(Ready(m));
  m->ShowBannerAd(BannerStyle::Banner, BannerPosition::Top);
  // Copies of all three ads, since the manager's own pointers go with it and the ads' states are
  // read afterwards.
  const std::shared_ptr<ads::Banner> banner = m->_adBanner;
  const std::shared_ptr<ads::Interstitial> interstitial = m->_adInterstitial;
  const std::shared_ptr<ads::RewardedVideo> rewarded = m->_adReward;
  h->Destroy(&m->GetObject()); // the banner's load is still on its way
  h.Step();
  EXPECT_EQ(banner->GetState(), ads::Banner::State::Destroyed);
  EXPECT_TRUE(interstitial->IsDestroyed());
  EXPECT_FALSE(rewarded->IsDestroyed());
  // The rewarded ad is not merely left undestroyed but can still be shown.
  EXPECT_TRUE(rewarded->CanShow());
  // Time for the pending banner load to arrive. It must not bring a destroyed banner onto the
  // screen.
  h.RunFor(3.0);
  EXPECT_FALSE(banner->IsVisible());
  EXPECT_TRUE(ads::AdNetwork::Current().LiveBanners().empty());

  // The next access makes a new manager of its own.
  EXPECT_NE(AdsManager::Ins(), nullptr);
  // The rewarded ad that survived is not handed over: the new manager starts without one.
  EXPECT_EQ(AdsManager::Ins()->_adReward, nullptr);
}

} // namespace
