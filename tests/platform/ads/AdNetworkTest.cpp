// The local ad network: initialisation and event threads, load outcomes and failure injection,
// the full-screen overlay, banners.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/Banner.h"
#include "platform/ads/Interstitial.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/device/LocalConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/PlatformEngine.h"

namespace {

using ads::AdError;
using ads::AdNetwork;

// Gives each test an engine with a data folder whose JSON files steer the simulated network and
// device. The network itself is reached through Current(), while the test's choices go through the
// files and the calls below.
class AdNetworkTest : public ::testing::Test {
protected:
  testsupport::PlatformEngine h;
  AdNetwork& network = AdNetwork::Current();
  // The short latencies let a load finish within a fraction of a second, while the durations of 2
  // s and 3 s leave time to look at an overlay before it ends.
  AdNetworkTest() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    device::LocalConfig::SetDataFolder(h.data().path());
    Write("DeviceProfile", R"({"reachability": "ViaLocalArea"})");
    Write("AdNetwork", R"({"initSeconds": 0.1, "interstitial": {"latencySeconds": 0.2, "durationSeconds": 2},
                           "rewarded": {"latencySeconds": 0.2, "durationSeconds": 3}, "banner": {"latencySeconds": 0.2}})");
  }
  // The echo level is static and would otherwise carry over into tests that run later in the same
  // process.
  ~AdNetworkTest() override { engine::Log::SetEchoLevel(engine::LogLevel::Debug); }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next call can read it. A rewrite replaces the whole file: keys that are not repeated, such as
  // the latencies, are gone.
  void Write(const std::string& name, const std::string& json) { std::ofstream(h.data().path() / (name + ".json")) << json; }

  // Events are sent to the main thread so that callbacks can change a test's local variables
  // without locking. The 0.2 s run covers the configured 0.1 s. A failed ASSERT here leaves only
  // this helper, and the calling test goes on.
  void Initialize() {
    network.SetRaiseEventsOnMainThread(true);
    network.Initialize(nullptr);
    h.RunFor(0.2);
    ASSERT_TRUE(network.Initialized());
  }
  // Steps frames until the load callback has run, for at most 60 frames, and returns the ad, or
  // null if the load failed. The callback writes to plain locals, so call Initialize first to have
  // events raised on the main thread.
  template <class Ad>
  std::shared_ptr<Ad> LoadNow(const std::string& unit, std::optional<AdError>* error = nullptr) {
    std::shared_ptr<Ad> got;
    bool done = false;
    Ad::Load(unit, ads::LoadRequest{}, [&](std::shared_ptr<Ad> ad, std::optional<AdError> e) {
      got = ad;
      if (error) *error = e;
      done = true;
    });
    for (int i = 0; i < 60 && !done; ++i) h.Step();
    EXPECT_TRUE(done);
    return got;
  }
};

TEST_F(AdNetworkTest, InitialisationCompletesOnTheWorkerAndEventsFollowTheMainThreadOption) {
  std::thread::id initOn;
  network.Initialize([&](const ads::InitStatus& s) {
    EXPECT_TRUE(s.ready);
    initOn = std::this_thread::get_id();
  });
  // At 0.05 s the configured 0.1 s is not over; the next run brings the total to 0.15 s.
  h.RunFor(0.05);
  EXPECT_FALSE(network.Initialized());
  h.RunFor(0.1);
  ASSERT_TRUE(network.Initialized());
  // A default thread id stands for no thread, so this check proves that the callback ran at all;
  // the next one proves that it ran elsewhere.
  EXPECT_NE(initOn, std::thread::id());
  EXPECT_NE(initOn, std::this_thread::get_id());

  for (bool mainThread : {false, true}) {
    SCOPED_TRACE(mainThread);
    network.SetRaiseEventsOnMainThread(mainThread);
    std::thread::id on;
    std::uint64_t frame = 0;
    const std::uint64_t asked = engine::Time::FrameCount();
    ads::Interstitial::Load("unit", ads::LoadRequest{}, [&](std::shared_ptr<ads::Interstitial>, std::optional<AdError>) {
      on = std::this_thread::get_id();
      frame = engine::Time::FrameCount();
    });
    h.RunFor(0.3);
    // Comparing with the option checks both directions: the test's own thread when it is on,
    // another thread when it is off.
    EXPECT_EQ(on == std::this_thread::get_id(), mainThread);
    // A later frame number shows that the callback does not come from inside Load, whichever
    // thread raises it.
    EXPECT_GT(frame, asked);
  }
}

TEST_F(AdNetworkTest, LoadOutcomesAndInjectedFailures) {
  struct Case {
    const char* what;
    const char* settings; // "interstitial" settings, or null for the defaults
    const char* reachability;
    std::string unit;
    bool request;
    std::optional<int> code; // none: an ad is served
  };
  // Each row changes one condition against a load that succeeds, so the expected code can be
  // traced to that condition alone.
  const std::vector<Case> cases{
      {"served", nullptr, "ViaLocalArea", "unit", true, std::nullopt},
      {"test unit", nullptr, "ViaLocalArea", AdNetwork::kTestInterstitialUnitId, true, std::nullopt},
      {"no fill", R"({"noFill": true})", "ViaLocalArea", "unit", true, AdError::kNoFill},
      {"fill rate 0", R"({"fillRate": 0})", "ViaLocalArea", "unit", true, AdError::kNoFill},
      {"load error", R"({"loadError": true})", "ViaLocalArea", "unit", true, AdError::kNetwork},
      {"offline", nullptr, "NotReachable", "unit", true, AdError::kNetwork},
      {"empty unit", nullptr, "ViaLocalArea", "", true, AdError::kInvalidRequest},
      {"no request", nullptr, "ViaLocalArea", "unit", false, AdError::kInvalidRequest},
  };
  // One initialisation serves all rows. The files rewritten in the loop still decide each outcome,
  // so settings must take effect without a restart of the network.
  Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("AdNetwork", std::string(R"({"interstitial": )") + (c.settings ? c.settings : "{}") + "}");
    Write("DeviceProfile", std::string(R"({"reachability": ")") + c.reachability + "\"}");
    std::optional<AdError> error;
    std::shared_ptr<ads::Interstitial> ad;
    bool done = false;
    ads::Interstitial::Load(c.unit, c.request ? std::optional<ads::LoadRequest>(ads::LoadRequest{}) : std::nullopt,
                            [&](std::shared_ptr<ads::Interstitial> a, std::optional<AdError> e) {
                              ad = a;
                              error = e;
                              done = true;
                            });
    // The rewritten file no longer holds the fixture's latency, so this run has to be long enough
    // for the default one.
    h.RunFor(1.0);
    ASSERT_TRUE(done);
    // Exactly one of error and ad must be set: a served ad comes without an error, and a failure
    // comes with a null ad.
    EXPECT_EQ(error.has_value(), c.code.has_value());
    EXPECT_EQ(ad != nullptr, !c.code.has_value());
    if (c.code) {
      EXPECT_EQ(error->code, *c.code) << error->ToString();
    }
    if (ad) {
      EXPECT_EQ(ad->IsTestAd(), c.unit == AdNetwork::kTestInterstitialUnitId);
    }
  }
}

TEST_F(AdNetworkTest, FillRateDrawsTheSameSequenceInEveryRun) {
  Write("AdNetwork", R"({"seed": 7, "initSeconds": 0, "interstitial": {"fillRate": 0.5, "latencySeconds": 0}})");
  std::vector<std::vector<bool>> runs;
  for (int run = 0; run < 2; ++run) {
    // Reset puts the draws back to the start of the seeded sequence and also undoes
    // initialisation, so Initialize has to follow it in each round.
    network.Reset();
    Initialize();
    std::vector<bool> fills;
    for (int i = 0; i < 16; ++i) fills.push_back(LoadNow<ads::Interstitial>("unit") != nullptr);
    runs.push_back(fills);
  }
  EXPECT_EQ(runs[0], runs[1]);
  const auto filled = std::count(runs[0].begin(), runs[0].end(), true);
  // At a rate of 0.5 about 8 of the 16 loads are filled. Accepting 3 to 13 rules out a rate that
  // is ignored without tying the test to one exact sequence.
  EXPECT_GT(filled, 2);
  EXPECT_LT(filled, 14);
}

TEST_F(AdNetworkTest, OverlayRunsInRealTimeAndARewardedOnePaysOnlyAtTheEnd) {
  Initialize();
  std::shared_ptr<ads::RewardedVideo> ad = LoadNow<ads::RewardedVideo>("unit");
  ASSERT_TRUE(ad && ad->CanShow());
  std::vector<std::string> events;
  ad->closed.AddListener([&] { events.push_back("closed"); });
  ad->failedToOpen.AddListener([&](const AdError& e) { events.push_back("failed: " + e.message); });
  ad->Show([&](const ads::Reward& r) { events.push_back("earned " + r.type); });
  ads::AdOverlay* overlay = ads::AdOverlay::Showing();
  ASSERT_NE(overlay, nullptr);
  // The ad is spent as soon as it is on screen, not only once it closes.
  EXPECT_FALSE(ad->CanShow());
  EXPECT_EQ(overlay->txtCountdown->text, "Reward in 3 s");

  // Stopping game time proves that the countdown runs on real time. After 1.5 s of the 3 s, 1.5 s
  // remain, and the label rounds up to 2.
  engine::Time::SetTimeScale(0.0);
  h.RunFor(1.5);
  EXPECT_NEAR(overlay->RemainingSeconds(), 1.5, 0.02);
  EXPECT_EQ(overlay->txtCountdown->text, "Reward in 2 s");
  EXPECT_TRUE(events.empty());
  // The total is now 3.1 s, just past the duration. Nobody clicks close, so the overlay ends by
  // itself, and the reward must arrive before the closed event.
  h.RunFor(1.6);
  engine::Time::SetTimeScale(1.0);
  EXPECT_EQ(events, (std::vector<std::string>{"earned coins", "closed"}));
  EXPECT_EQ(ads::AdOverlay::Showing(), nullptr);
  EXPECT_EQ(ad->GetState(), ads::FullScreenAd::State::Used);

  ad->Show(nullptr); // used
  // The refusal is looked for after a frame, which gives the event time to reach its listener.
  h.Step();
  EXPECT_EQ(events.back(), "failed: The ad has already been shown.");
}

TEST_F(AdNetworkTest, OnlyOneFullScreenAdAtATimeAndDestroyingOneOnScreenLetsItFinish) {
  Initialize();
  std::shared_ptr<ads::Interstitial> first = LoadNow<ads::Interstitial>("a");
  std::shared_ptr<ads::Interstitial> second = LoadNow<ads::Interstitial>("b");
  int closed = 0;
  std::string failed;
  first->closed.AddListener([&] { ++closed; });
  second->failedToOpen.AddListener([&](const AdError& e) { failed = e.message; });
  first->Show();
  second->Show();
  h.Step();
  EXPECT_EQ(failed, "Another full-screen ad is on screen.");
  // Being refused does not use up the second ad; it can still be shown later.
  EXPECT_TRUE(second->CanShow());

  // Destroying the ad while it is on screen is put off: the overlay stays, its close button still
  // works and closed is raised once. Only then does the ad count as destroyed.
  first->Destroy();
  EXPECT_NE(ads::AdOverlay::Showing(), nullptr);
  ASSERT_TRUE(ads::AdOverlay::Showing()->btnClose->Click());
  h.Step();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(first->IsDestroyed());
}

TEST_F(AdNetworkTest, BannerShowsOnceLoadedUnlessHiddenAndFailuresAreReported) {
  Initialize();
  auto banner = ads::Banner::Create("unit", ads::BannerSize::Standard(), ads::BannerAnchor::Bottom);
  // Hiding before the load must be remembered: the banner still loads and gets a view, but the
  // view stays inactive until Show.
  banner->Hide();
  banner->Load(ads::LoadRequest{});
  h.RunFor(0.5);
  EXPECT_EQ(banner->GetState(), ads::Banner::State::Loaded);
  ASSERT_NE(banner->View(), nullptr);
  EXPECT_FALSE(banner->View()->ActiveSelf());
  banner->Show();
  EXPECT_TRUE(banner->IsVisible());

  Write("AdNetwork", R"({"banner": {"latencySeconds": 0.1, "noFill": true}})");
  // The empty id is combined with noFill on purpose. The reported error is the one for the id, so
  // the id check wins over the fill setting.
  auto empty = ads::Banner::Create("", ads::BannerSize::Standard(), ads::BannerAnchor::Top);
  std::string error;
  empty->failedToLoad.AddListener([&](const AdError& e) { error = e.ToString(); });
  empty->Load(ads::LoadRequest{});
  h.RunFor(0.5);
  EXPECT_EQ(empty->GetState(), ads::Banner::State::Failed);
  EXPECT_EQ(error, "Code 1: Invalid ad unit id.");
  EXPECT_EQ(empty->View(), nullptr);
  // The failed banner has no view but is still listed; a banner leaves the list when it is
  // destroyed.
  EXPECT_EQ(network.LiveBanners().size(), 2u);
  banner->Destroy();
  empty->Destroy();
  EXPECT_TRUE(network.LiveBanners().empty());
}

} // namespace
