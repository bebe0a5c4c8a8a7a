// The driving scene's rewarded videos: coins again on the result panel, a refill of an empty
// tank (by interstitial when no rewarded video is ready, else the load-error panel), a repair,
// and the vehicle offer: which vehicle it offers, and the new car taking the old one's place.

#include <fstream>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameControllerTestScene.h"
#include "garage/Modification.h"
#include "platform/ads/AdOverlay.h"
#include "platform/device/LocalConfig.h"
#include "platform/engine/Prefs.h"
#include "services/AdsManager.h"

namespace {

using game_test::GameScene;

// A driving scene with a working ad service on top. The scene is the first member, so it is built
// before and destroyed after the rest, and the pointers refer to objects inside it.
struct Rewards {
  GameScene s;
  AdsManager* ads = nullptr;
  engine::Object* loadError = nullptr;

  // `network` overrides the local ad network's settings (quick ads by default).
  explicit Rewards(const std::string& network = "{}", int vehicles = 2) {
    // The device and network files are written before the ad service is created, so their settings
    // are in place when it starts. Each temporary stream closes at the end of its statement, which
    // completes the file.
    device::LocalConfig::SetDataFolder(s.run.data().path());
    std::ofstream(s.run.data().path() / "DeviceProfile.json")
        << R"({"systemMemoryMB": 4096, "reachability": "ViaLocalArea"})";
    nlohmann::json n = nlohmann::json::parse(R"({"initSeconds": 0.1,
        "interstitial": {"latencySeconds": 0.2, "durationSeconds": 1},
        "rewarded": {"latencySeconds": 0.2, "durationSeconds": 1}})");
    // A merge patch goes into nested objects: {"rewarded": {"noFill": true}} adds that one key and
    // keeps the short latency and duration.
    n.merge_patch(nlohmann::json::parse(network));
    std::ofstream(s.run.data().path() / "AdNetwork.json") << n.dump();
    engine::Object* o = s.E().CreateObject("AdsManager");
    ads = o->AddComponent<AdsManager>();
    ads->adUnits.rewardId = "unit/rewarded";
    ads->adUnits.intId = "unit/interstitial";
    ads->adUnits.bannerId = "unit/banner";
    loadError = s.E().CreateObject("AdloadError");
    loadError->SetActive(false);
    ads->AdloadError = loadError;
    s.Build();
    // More vehicles for the offer, each its own template under its own key.
    for (int i = 2; i < vehicles; ++i) {
      // Vehicles are 20 apart along x and far from the driving area: number 2 stands at x = 40,
      // number 3 at x = 60.
      auto* vc = vehicle::CarBuilder::Build(s.E(), vehicle::VehicleTuning{}, {20.0f * i, 0.1f, -500}, 0,
                                            "Car" + std::to_string(i));
      vc->SetUsePlayerInput(false);
      // Stays inactive as a template until it is chosen.
      vc->GetObject().SetActive(false);
      auto* m = vc->GetObject().AddComponent<Modification>();
      // The key equals the object's name, so a test can mark number 3 as owned through the
      // preference "Car3".
      m->customization.PrefKey = vc->GetObject().Name();
      s.gc->Cars.push_back(&vc->GetObject());
      // Cars and offers grow together and must keep the same order, since one vehicle index serves
      // both.
      s.gc->offers.push_back(Offer{m, ""});
    }
    s.Step(2);
  }
  // Either kind of ad ends the wait. The half second added through the comma operator lets the
  // other kind finish loading, so a test can then rely on which kinds are ready.
  bool Ready() {
    return s.Until([&] { return ads->IsRewardAdLoaded() || ads->IsIntAdLoaded(); }, 5.0) && (s.Seconds(0.5), true);
  }
  // Returns false at once when no ad is on screen, so an ad that never started fails the test. The
  // two steps after closing let the reward take effect before it is checked.
  bool Watch() {
    if (!ads::AdOverlay::Showing()) return false;
    const bool ended = s.Until([] { return ads::AdOverlay::Showing() == nullptr; }, 5.0);
    s.Step(2);
    return ended;
  }
};

// Goes through both uses of WatchVideo: false pays the last result again, true adds 50 to the
// result itself.
TEST(VideoRewards, CoinsAgainAndFiftyMoreOnTheResultPanel) {
  Rewards r;
  GameController& g = *r.s.gc;
  g.thisMissionScore = 140; // a win of 120 + 20
  progress::GlobalValue::SetTotalCoins(140);
  // Too early: the network takes 0.1 s to start and another 0.2 s to load an ad.
  g.WatchVideo(false); // nothing loaded yet
  EXPECT_TRUE(r.loadError->ActiveSelf());
  EXPECT_EQ(progress::GlobalValue::TotalCoins(), 140);
  ASSERT_TRUE(r.Ready());
  g.WatchVideo(false);
  ASSERT_TRUE(r.Watch());
  EXPECT_EQ(progress::GlobalValue::TotalCoins(), 280) << "the last result's coins once more";
  // A watched video is used up, so the next has to load first.
  ASSERT_TRUE(r.s.Until([&] { return r.ads->IsRewardAdLoaded(); }, 8.0));
  g.WatchVideo(true);
  ASSERT_TRUE(r.Watch());
  // 280 + 50 = 330 coins, and the result goes from 140 to 190 with its label.
  EXPECT_EQ(progress::GlobalValue::TotalCoins(), 330);
  EXPECT_EQ(g.thisMissionScore, 190);
  EXPECT_EQ(g.missionScore_txt_up->text, "190");
}

TEST(VideoRewards, AnEmptyTankIsRefilledByInterstitialWhenNoRewardedVideoIsReady) {
  // The rewarded kind never fills here, so the interstitial is what remains.
  Rewards r(R"({"rewarded": {"noFill": true}})");
  GameController& g = *r.s.gc;
  vehicle::VehicleController& car = *g.vehicleController;
  car.SetFuelLevel(0);
  r.s.Step(2);
  EXPECT_TRUE(r.s.Shown(g.canvasFuel));
  // The empty tank freezes game time, yet the wait below still gets its ad, so loading must not
  // depend on game time.
  EXPECT_EQ(engine::Time::TimeScale(), 0.0);
  ASSERT_TRUE(r.Ready());
  EXPECT_FALSE(r.ads->IsRewardAdLoaded());
  g.WatchVideoToRefill();
  ASSERT_NE(ads::AdOverlay::Showing(), nullptr);
  EXPECT_EQ(car.FuelLevel(), 0.0f) << "the refill waits for the interstitial to close";
  ASSERT_TRUE(r.Watch());
  EXPECT_NEAR(car.FuelLevel(), car.TankCapacity(), 0.01f); // a few frames of idling since
  EXPECT_TRUE(car.EngineRunning());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0);
  EXPECT_FALSE(r.s.Shown(g.canvasFuel));
  EXPECT_TRUE(r.s.Shown(g.mobileControls));
  EXPECT_FALSE(g.isRefilling);
  // Dry again with nothing ready: the load-error panel, and the fuel panel stays.
  car.SetFuelLevel(0);
  r.s.Step(2);
  // The interstitial was just used up and two steps are too short to load another, so neither kind
  // is ready.
  g.WatchVideoToRefill();
  EXPECT_TRUE(r.loadError->ActiveSelf());
  EXPECT_TRUE(r.s.Shown(g.canvasFuel));
}

TEST(VideoRewards, RepairOnlyWhenDamaged) {
  Rewards r;
  GameController& g = *r.s.gc;
  // Waits for an ad first, so that its absence below can only come from the car being undamaged.
  ASSERT_TRUE(r.Ready());
  g.WatchVideoToRepair(); // as new: nothing at all
  EXPECT_EQ(ads::AdOverlay::Showing(), nullptr);
  g.vehicleController->AddDamage(0.5f);
  g.WatchVideoToRepair();
  ASSERT_TRUE(r.Watch());
  EXPECT_TRUE(g.vehicleController->Repaired());
  EXPECT_EQ(g.vehicleController->Damage(), 0.0f);
}

// With 2 owned the offer is 1, so the search runs from the lowest index and not from the last
// owned one. Vehicle 0 is skipped throughout: with 1, 2 and 3 owned there is no offer.
TEST(VideoRewards, TheOfferPicksTheFirstVehicleNotOwned) {
  struct Case {
    std::vector<int> owned;
    int offered; // -1: no offer
  } cases[] = {{{}, 1}, {{1, 2}, 3}, {{2}, 1}, {{1, 2, 3}, -1}};
  for (const Case& c : cases) {
    // A fresh scene for each row, so that ownership stored by one does not reach the next.
    Rewards r("{}", 4);
    GameController& g = *r.s.gc;
    for (int i : c.owned) engine::Prefs::SetInt("Car" + std::to_string(i), 1);
    g.ShowUnlockOffer();
    EXPECT_EQ(r.s.Shown(g.pnlOffer), c.offered >= 0);
    // Without an offer the index has no meaning, so it is checked only when the panel is shown.
    if (c.offered >= 0) {
      EXPECT_EQ(g.unlockCarIndex, c.offered);
    }
  }
}

// With 1 and 2 owned the offer must be vehicle 3. After the ad the test checks that it is
// selected, stored as owned, in the old car's pose and known to the parts that follow the player.
TEST(VideoRewards, TheUnlockedCarTakesTheOldOnesPlaceAndIsOwned) {
  Rewards r("{}", 4);
  GameController& g = *r.s.gc;
  engine::Prefs::SetInt("Car1", 1);
  engine::Prefs::SetInt("Car2", 1);
  engine::Object* old = g.currentPlayer.Get();
  old->GetTransform().SetPositionAndRotation({3, 0.2f, 40}, glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));
  r.s.Step(1);
  // Read after the step, so the comparison uses the pose the car really has and not the one it was
  // given.
  const glm::vec3 pos = old->GetTransform().Position();
  const glm::quat rot = old->GetTransform().Rotation();
  g.ShowUnlockOffer();
  // The unlock acts on this index, so the offer has to be shown before the ad is watched.
  ASSERT_EQ(g.unlockCarIndex, 3);
  ASSERT_TRUE(r.Ready());
  g.OfferUnlockWatchAd();
  ASSERT_TRUE(r.Watch());
  EXPECT_FALSE(r.s.Shown(g.pnlOffer));
  EXPECT_EQ(progress::GlobalValue::SelectedVehicle(), 3);
  EXPECT_EQ(engine::Prefs::GetInt("Car3"), 1);
  engine::Object* now = g.currentPlayer.Get();
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, old);
  EXPECT_EQ(now->Name(), "Car3");
  // The controller and the arrow keep their own references to the player, and both must move to
  // the new car.
  EXPECT_EQ(g.vehicleController.Get(), now->GetComponent<vehicle::VehicleController>());
  EXPECT_EQ(g.dirArrow->source.Get(), now);
  // The tolerances allow for the cars moving a little while the ad runs: 0.3 in position, and
  // about 16 degrees for a dot product of 0.99.
  EXPECT_LT(glm::distance(now->GetTransform().Position(), pos), 0.3f);
  EXPECT_GT(std::abs(glm::dot(now->GetTransform().Rotation(), rot)), 0.99f);
}

} // namespace
