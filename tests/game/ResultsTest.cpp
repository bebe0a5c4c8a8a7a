// Mission results: the failure when the countdown runs out, aborting, the distance lines and the
// vehicle offer's cadence.

#include <gtest/gtest.h>

#include "GameControllerTestScene.h"

using game_test::GameScene;
using game_test::MissionPlan;

// The values 1.25, 0.25 and 0.75 are exact in binary and so true ties: they go to the even digit,
// 1.2, 0.2 and 0.8. Rounding comes before the zero is dropped, so 12.96 becomes 13.0 and then
// "13".
TEST(Results, DistanceLinesRoundHalfToEvenWithoutTrailingZero) {
  const struct {
    float km;
    const char* text;
  } cases[] = {
      {12.34f, "12.3 KM"}, {12.0f, "12 KM"},  {0.0f, "0 KM"},   {1.25f, "1.2 KM"},  {0.25f, "0.2 KM"},
      {0.75f, "0.8 KM"},   {12.96f, "13 KM"}, {1.5f, "1.5 KM"}, {99.99f, "100 KM"}, {0.04f, "0 KM"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameController::DistanceText(c.km), c.text) << c.km;
}

// Follows one failure from accepting the mission to Continue: the state at the moment of failing,
// the delayed panel, the payment, and that nothing is paid twice.
TEST(Results, CountdownRunningOutFailsOnceAndKeepsTheLimit) {
  MissionPlan p;
  p.givenTime = 3;
  GameScene s;
  s.Build({p});
  GameController& g = *s.gc;
  const int coinsBefore = progress::GlobalValue::TotalCoins();
  s.EnterZone(0);
  g.MissionAccept();
  // Accepting keeps a copy of the limit; the failure restores givenTime from it.
  EXPECT_EQ(g.missions[0].savedTimeForMissionFail, 3);
  g.missions[0].givenTime = 99; // the failure writes the attempt's limit back

  // Allows 4 s for a limit of 3. The later checks make no sense without the failure, so the test
  // stops here if it does not come.
  ASSERT_TRUE(s.Until([&] { return g.levelFail; }, 4.0));
  EXPECT_EQ(g.interval, 0.0f);
  EXPECT_EQ(g.missions[0].givenTime, 3);
  EXPECT_FALSE(s.Shown(g.TimerPanel));
  EXPECT_TRUE(g.fuelConsumption);
  EXPECT_FALSE(s.Shown(g.mobileControls));
  // The panel comes with a delay and must still be hidden 0.9 s after the failure.
  s.Seconds(0.9);
  EXPECT_FALSE(s.Shown(g.LevelFailCanvas));
  // The bonus line shows up after the panel itself, so waiting for it means the score can be read
  // too.
  ASSERT_TRUE(s.Until([&] { return s.Shown(g.bonusScore_txt_fail); }, 3.0));
  EXPECT_TRUE(s.Shown(g.LevelFailCanvas));
  EXPECT_EQ(GameScene::Txt(g.bonusScore_txt_fail), "0");
  // The score varies within 50 to 99, so it is read from the label and used in the coin sum.
  const int m = std::stoi(GameScene::Txt(g.missionScore_txt_fail));
  EXPECT_GE(m, 50);
  EXPECT_LT(m, 100);
  // A failure pays the shown score and a further 50, though the bonus line says 0: a score of 70
  // adds 120 coins.
  EXPECT_EQ(progress::GlobalValue::TotalCoins(), coinsBefore + m + 50);
  EXPECT_EQ(g.missions[0].successCounter, 0);

  // Continue pays nothing more and clears the failure.
  g.ContinueOnMissionComplete();
  EXPECT_FALSE(s.Shown(g.LevelFailCanvas));
  EXPECT_FALSE(g.levelFail);
  // Long enough for a payment still pending after Continue to show up.
  s.Seconds(4.0);
  EXPECT_EQ(progress::GlobalValue::TotalCoins(), coinsBefore + m + 50);
  EXPECT_EQ(engine::Log::Lines().size() > 0, true);
  EXPECT_EQ(g.missions[0].givenTime, 3);
}

// Without a countdown there is no attempt limit to write back, so the failure must leave the
// stated 90 alone. The statement is read before and after, as the next attempt shows it again.
TEST(Results, FailureOfAMissionWithoutCountdownKeepsItsStatedLimit) {
  MissionPlan p;
  p.type = MissionType::parking;
  p.givenTime = 90;
  GameScene s;
  s.Build({p});
  GameController& g = *s.gc;
  s.EnterZone(0);
  s.Step();
  EXPECT_EQ(GameScene::Txt(g.Statement_timer_txt), "In 90 sec");
  g.MissionAccept();
  EXPECT_FALSE(g.startTimer);
  g.LevelFail(true); // the parking controller's failure (five hits)
  EXPECT_EQ(g.missions[0].givenTime, 90);
  ASSERT_TRUE(s.Until([&] { return s.Shown(g.bonusScore_txt_fail); }, 4.0));
  g.ContinueOnMissionComplete();
  s.Seconds(1.0);
  s.EnterZone(0); // after a mission a zone speaks once the car has left one
  s.LeaveZone();
  // This second entry is the one that opens the panel; the visit before it serves to leave a zone.
  s.EnterZone(0);
  EXPECT_TRUE(s.Shown(g.missionPanel));
  EXPECT_EQ(GameScene::Txt(g.Statement_timer_txt), "In 90 sec");
}

// The mission has a limit of 2 s, so each wait here is long enough for a countdown still running
// to fail it.
TEST(Results, AbortPaysNothingAndNoFailureFollows) {
  GameScene s;
  MissionPlan p;
  p.givenTime = 2;
  s.Build({p});
  GameController& g = *s.gc;
  const int coinsBefore = progress::GlobalValue::TotalCoins();
  s.EnterZone(0);
  g.MissionAccept();
  s.Seconds(0.5);
  g.Pause_Resume(true);
  // 1.5 s of the countdown are left when the pause starts, so 3 s would use them up if it kept
  // running.
  s.Seconds(3.0); // paused: the countdown stands still
  EXPECT_FALSE(g.levelFail);
  g.MissionAbort();
  EXPECT_FALSE(s.Shown(g.PauseCanvas));
  EXPECT_TRUE(g.fuelConsumption);
  s.Step();
  EXPECT_TRUE(s.Shown(g.missions[0].missionZone));
  EXPECT_EQ(g.trigMission, nullptr);
  EXPECT_EQ(g._carController->CheckPCounter, 0);
  EXPECT_FALSE(s.Shown(g.missions[0].missionItems));
  // Pausing and resuming once more must not bring the aborted countdown back to life.
  g.Pause_Resume(true);
  g.Pause_Resume(false);
  s.Seconds(5.0);
  EXPECT_FALSE(g.levelFail);
  EXPECT_FALSE(s.Shown(g.LevelFailCanvas));
  EXPECT_FALSE(s.Shown(g.LevelUpCanvas));
  EXPECT_EQ(progress::GlobalValue::TotalCoins(), coinsBefore);
}

// Uses a win, a failure and an abort as the three ends, because each is counted at a different
// point. The offer is due at the third, and the count then starts again from 0.
TEST(Results, EveryThirdMissionEndBringsTheOfferThreeRealSecondsLater) {
  GameScene s;
  MissionPlan quick;
  quick.givenTime = 2;
  s.Build({MissionPlan{}, quick});
  GameController& g = *s.gc;
  const auto offered = [&] { return g.pnlOffer->ActiveSelf(); };

  // 1: a win, counted when its result starts.
  s.EnterZone(0);
  g.MissionAccept();
  s.PlayThrough(0);
  EXPECT_EQ(g.levelCompleteCount, 1);
  s.Seconds(3.5);
  g.ContinueOnMissionComplete();
  // A win was already counted when its result started, so Continue must not count it again.
  EXPECT_EQ(g.levelCompleteCount, 1);
  s.Seconds(1.0);
  // 2: a failure, counted at its continue step.
  s.EnterZone(0);
  s.LeaveZone();
  s.EnterZone(1);
  g.MissionAccept();
  // Covers the 2 s limit and the result that follows it.
  s.Seconds(4.0);
  EXPECT_EQ(g.levelCompleteCount, 1);
  g.ContinueOnMissionComplete();
  EXPECT_EQ(g.levelCompleteCount, 2);
  s.Seconds(1.0);
  // 3: an abort brings the offer, 3 seconds later in real time, also with game time frozen.
  s.EnterZone(1);
  s.LeaveZone();
  s.EnterZone(0);
  g.MissionAccept();
  g.Pause_Resume(true);
  g.MissionAbort();
  // The abort makes the count 3, which sets it back to 0 at once, before the offer is visible.
  EXPECT_EQ(g.levelCompleteCount, 0);
  engine::Time::SetTimeScale(0);
  // 2.9 s and then 0.2 s more put the two checks just before and just after the 3 s mark.
  s.Seconds(2.9);
  EXPECT_FALSE(offered());
  s.Seconds(0.2);
  EXPECT_TRUE(offered());
  g.OfferCheckLater();
  engine::Time::SetTimeScale(1);
  // 4: a new count starts.
  s.Seconds(1.0);
  s.EnterZone(1);
  s.LeaveZone();
  s.EnterZone(0);
  g.MissionAccept();
  g.MissionAbort();
  EXPECT_EQ(g.levelCompleteCount, 1);
  // Longer than the offer's 3 s delay, so an offer started by this end would be visible by now.
  s.Seconds(4.0);
  EXPECT_FALSE(offered());
}

TEST(Results, OfferWithNothingToOfferShowsNothing) {
  GameScene s;
  s.Build({MissionPlan{}});
  GameController& g = *s.gc;
  g.offers.resize(1); // only vehicle 0, which is never offered
  // With a cadence of 1 the very first mission end is due for an offer.
  g.showOfferAfterTimes = 1;
  g.MissionCompleteShow(true, 1);
  s.Seconds(4.0);
  // The count is used up even when there is no vehicle to offer.
  EXPECT_EQ(g.levelCompleteCount, 0);
  EXPECT_FALSE(g.pnlOffer->ActiveSelf());
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "offer"));
}
