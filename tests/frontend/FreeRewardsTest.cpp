// The menu's free rewards in the game's own menu scene, on a clock the test sets: a daily claim
// pays coins and the running total at once; a timed claim pays once, keys to the pick-ups.

#include <gtest/gtest.h>

#include "frontend/IntegrationDailyRewards.h"
#include "frontend/IntegrationTimedRewards.h"
#include "frontend/MainMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/rewards/DailyRewards.h"
#include "platform/rewards/DailyRewardsWindow.h"
#include "platform/rewards/RewardClock.h"
#include "platform/rewards/TimedRewards.h"
#include "platform/rewards/TimedRewardsWindow.h"
#include "platform/ui/Text.h"
#include "progress/GlobalValue.h"
#include "support/HeadlessEngine.h"
#include "support/SqliteFile.h"

namespace {

using progress::GlobalValue;

class FreeRewardsTest : public ::testing::Test {
protected:
  testsupport::HeadlessEngine h;
  std::int64_t now = 1'800'000'000;

  void SetUp() override {
    rewards::RewardClock::Set([this] { return rewards::RewardClock::Reading{now, 0}; });
    engine::Prefs::SetInt(progress::GlobalValue::FirstLaunchProfile, 1);
    ASSERT_TRUE(h->Scenes().LoadOrderAsset());
    ASSERT_TRUE(h->Scenes().Load("MainMenu"));
    h.Step();
  }
  void TearDown() override { rewards::RewardClock::Reset(); }

  // A window of the menu (hidden until its button opens it).
  engine::Object* Window(const std::string& name) {
    for (engine::Object* o : h->AllObjects(true))
      if (o->Name() == name) return o;
    return nullptr;
  }
};

TEST_F(FreeRewardsTest, ADailyClaimPaysCoinsAndTheRunningTotalSavedAtOnce) {
  engine::Object* window = Window("DailyRewardsWindow");
  ASSERT_NE(window, nullptr);
  window->SetActive(true);
  h.Step();
  auto* w = window->GetComponent<rewards::DailyRewardsWindow>();
  ASSERT_NE(w, nullptr);
  ASSERT_GE(w->calendar->rewards.size(), 7u);
  w->Claim();
  EXPECT_EQ(GlobalValue::TotalCoins(), 100);
  EXPECT_EQ(engine::Prefs::GetInt(IntegrationDailyRewards::kRewardKey), 100);
  EXPECT_EQ(h->FindComponent<MainMenu>()->txtTotalCoins->text, "100");
  // On disk before the frame ends.
  testsupport::SqliteFile db(h.data().path() / "prefs.db");
  EXPECT_EQ(db.Scalar("select value from prefs where key = 'MY_REWARD_KEY'"), "100");
  w->Claim(); // the same day: nothing more
  EXPECT_EQ(GlobalValue::TotalCoins(), 100);
  now += 86400;
  w->Claim();
  EXPECT_EQ(GlobalValue::TotalCoins(), 300);
  EXPECT_EQ(engine::Prefs::GetInt(IntegrationDailyRewards::kRewardKey), 300);
}

TEST_F(FreeRewardsTest, ATimedClaimPaysOnceAndKeysGoToThePickUps) {
  engine::Object* window = Window("TimedRewardsWindow");
  ASSERT_NE(window, nullptr);
  window->SetActive(true);
  h.Step();
  auto* w = window->GetComponent<rewards::TimedRewardsWindow>();
  ASSERT_NE(w, nullptr);
  const auto& list = w->calendar->rewards;
  ASSERT_EQ(list.size(), 3u);
  int keys = -1, coins = -1;
  for (int i = 0; i < 3; ++i) (list[static_cast<std::size_t>(i)].unit == "keys" ? keys : coins) = i;
  ASSERT_GE(keys, 0);
  w->Claim(coins);
  EXPECT_EQ(GlobalValue::TotalCoins(), list[static_cast<std::size_t>(coins)].reward); // once, not twice
  EXPECT_EQ(w->txtReward->text, "You got " + std::to_string(list[static_cast<std::size_t>(coins)].reward) + " coins!");
  EXPECT_TRUE(w->rewardPanel->ActiveSelf());
  w->Claim(keys);
  EXPECT_EQ(GlobalValue::TotalGems(), list[static_cast<std::size_t>(keys)].reward);
  EXPECT_EQ(GlobalValue::TotalCoins(), list[static_cast<std::size_t>(coins)].reward);
  // The glue alone, placed in a scene, pays coins through its own listener.
  auto* glue = h->CreateObject("Glue")->AddComponent<IntegrationTimedRewards>();
  glue->calendar = w->calendar;
  glue->SetEnabled(false);
  glue->SetEnabled(true);
  now += 100000;
  const int before = GlobalValue::TotalCoins();
  ASSERT_TRUE(w->calendar->ClaimReward(coins));
  EXPECT_EQ(GlobalValue::TotalCoins(), before + list[static_cast<std::size_t>(coins)].reward);
}

} // namespace
