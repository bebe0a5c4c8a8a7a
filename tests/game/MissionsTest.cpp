// Career missions: the zone, the statement, acceptance, progress displays, the dialogue, and a
// whole checkpoint mission played from the zone to the car standing at its after-mission point.

#include <gtest/gtest.h>

#include "GameControllerTestScene.h"
#include "platform/engine/SceneManager.h"
#include "support/TempAssets.h"

using game_test::GameScene;
using game_test::MissionPlan;

TEST(Missions, CheckpointMissionPlayedEndToEnd) {
  GameScene s;
  s.Build({MissionPlan{}});
  GameController& g = *s.gc;
  const int coinsBefore = progress::GlobalValue::TotalCoins();

  // The zone knows its row; standing in it shows the statement and its time line.
  EXPECT_EQ(g.missions[0].missionZone->GetComponent<MissionTypeSelect>()->missionNo, 0);
  s.EnterZone(0);
  ASSERT_EQ(g.trigMission, &g.missions[0]);
  EXPECT_TRUE(s.Shown(g.missionPanel));
  EXPECT_EQ(GameScene::Txt(g.mission_txt), "Pass the checkpoints");
  EXPECT_EQ(GameScene::Txt(g.Statement_timer_txt), "In 60 sec");

  // Accept: zones hidden, fuel off, car at the start, counter and countdown running.
  g.MissionAccept();
  EXPECT_FALSE(s.Shown(g.missions[0].missionZone));
  EXPECT_FALSE(s.Shown(g.missionPanel));
  EXPECT_FALSE(g.fuelConsumption);
  EXPECT_FALSE(g.vehicleController->FuelConsumption());
  EXPECT_TRUE(s.Shown(g.btnAbortMission));
  EXPECT_FALSE(s.Shown(g.btnRestart));
  EXPECT_TRUE(s.Shown(g.bhvrChanger));
  EXPECT_TRUE(s.Shown(g.CPandDistencePanel));
  EXPECT_EQ(GameScene::Txt(g.CPandDistence_txt), "0 / 3");
  EXPECT_TRUE(g.startTimer);
  EXPECT_TRUE(engine::Log::Has("given time :60"));
  EXPECT_NEAR(s.Car().GetTransform().Position().z, 100.0f, 0.5f);
  s.Seconds(1.0);
  EXPECT_EQ(GameScene::Txt(g.timer_txt), "00:59");

  // Through the checkpoints: the third one wins and starts the level-up sequence.
  s.PlayThrough(0);
  EXPECT_FALSE(g.startTimer);
  EXPECT_FALSE(s.Shown(g.TimerPanel));
  EXPECT_FALSE(s.Shown(g.CPandDistencePanel));
  EXPECT_EQ(g.missions[0].givenTime, 50);
  EXPECT_EQ(g.missions[0].successCounter, 1);
  EXPECT_FALSE(g.missions[0].minimumTimeReached);

  ASSERT_TRUE(s.Until([&] { return s.Shown(g.bonusScore_txt_up); }, 5.0));
  EXPECT_TRUE(s.Shown(g.LevelUpCanvas));
  EXPECT_TRUE(s.Shown(g.totalDistence_txt_up));
  EXPECT_TRUE(s.Shown(g.missionDistence_txt_up));
  EXPECT_NE(GameScene::Txt(g.totalDistence_txt_up).find(" KM"), std::string::npos);
  const int m = std::stoi(GameScene::Txt(g.missionScore_txt_up));
  const int b = std::stoi(GameScene::Txt(g.bonusScore_txt_up));
  EXPECT_GE(m, 100);
  EXPECT_LT(m, 150);
  EXPECT_GE(b, 100);
  EXPECT_LT(b, 300);
  EXPECT_EQ(g.thisMissionScore, m + 20);
  EXPECT_EQ(progress::GlobalValue::TotalCoins(), coinsBefore + m + 20);

  // Continue: nothing more paid, zones back half a second later, car at the after point.
  g.ContinueOnMissionComplete();
  EXPECT_EQ(g.trigMission, nullptr);
  EXPECT_TRUE(g.fuelConsumption);
  EXPECT_FALSE(s.Shown(g.btnAbortMission));
  EXPECT_TRUE(s.Shown(g.btnRestart));
  EXPECT_EQ(g.currentBhvr, 4);
  EXPECT_FALSE(s.Shown(g.missions[0].missionItems));
  EXPECT_NEAR(s.Car().GetTransform().Position().x, 80.0f, 0.5f);
  s.Seconds(0.4);
  EXPECT_FALSE(s.Shown(g.missions[0].missionZone));
  s.Seconds(0.2);
  EXPECT_TRUE(s.Shown(g.missions[0].missionZone));
  s.Seconds(3.0);
  EXPECT_FALSE(s.Shown(g.LevelUpCanvas));
  EXPECT_EQ(progress::GlobalValue::TotalCoins(), coinsBefore + m + 20);
}

TEST(Missions, ReplaysShortenTheLimitAndRetireTheMission) {
  GameScene s;
  s.Build({MissionPlan{}});
  GameController& g = *s.gc;
  for (int round = 0; round < 2; ++round) {
    // The statement comes back only once the car has left a zone it entered.
    s.EnterZone(0);
    s.LeaveZone();
    s.EnterZone(0);
    ASSERT_TRUE(s.Shown(g.missionPanel)) << round;
    g.MissionAccept();
    s.PlayThrough(0);
    s.Seconds(3.5);
    g.ContinueOnMissionComplete();
    s.Seconds(1.0);
  }
  // 60 -> 50 -> 40, and 40 - 10 <= 30 retires it: its zone stays but no longer selects.
  EXPECT_EQ(g.missions[0].givenTime, 40);
  EXPECT_TRUE(g.missions[0].minimumTimeReached);
  EXPECT_TRUE(g.missions[0].isCompletedOnce);
  s.EnterZone(0);
  s.LeaveZone();
  s.EnterZone(0);
  EXPECT_TRUE(s.Shown(g.missions[0].missionZone));
  EXPECT_FALSE(s.Shown(g.missionPanel));
}

TEST(Missions, StatementStaysAwayUntilTheCarLeavesAZone) {
  GameScene s;
  MissionPlan drift;
  drift.type = MissionType::earnWithDrift;
  drift.driftPoints = 500;
  s.Build({drift});
  GameController& g = *s.gc;
  s.EnterZone(0);
  g.MissionAccept();
  // Drift mission: the switch is hidden, the behaviour forced to drift, whole points shown.
  EXPECT_FALSE(s.Shown(g.bhvrChanger));
  EXPECT_EQ(g.currentBhvr, 2);
  s.Step();
  EXPECT_EQ(GameScene::Txt(g.drifftScore_txt), "0 /500");
  g.ShowDriftScore(37.9f, 500, true);
  EXPECT_EQ(GameScene::Txt(g.drifftScore_txt), "37 /500");

  // Abort from the pause menu: back in the zone, the statement stays hidden until a re-entry.
  g.Pause_Resume(true);
  g.MissionAbort();
  s.Seconds(1.0);
  s.EnterZone(0);
  EXPECT_FALSE(s.Shown(g.missionPanel));
  s.LeaveZone();
  s.EnterZone(0);
  EXPECT_TRUE(s.Shown(g.missionPanel));
}

TEST(Missions, ParkingModeAcceptShowsRestartInsteadOfAbort) {
  GameScene s(Mode::Parking);
  s.Build({MissionPlan{}});
  GameController& g = *s.gc;
  // Parking mode hides every zone at start; pick the mission as its zone would.
  s.Step();
  EXPECT_FALSE(s.Shown(g.missions[0].missionZone));
  EXPECT_FALSE(g.fuelConsumption);
  g.SetCurrentMission(MissionType::checkPoints, 0);
  g.MissionAccept();
  EXPECT_FALSE(s.Shown(g.btnAbortMission));
  EXPECT_TRUE(s.Shown(g.btnRestart));
}

struct DialogueCase {
  std::vector<std::string> challenger, player, expected;
};

TEST(Missions, DialogueAlternatesChallengerAndPlayerLines) {
  const DialogueCase cases[] = {
      {{"C0", "C1", "C2"}, {"P0", "P1"}, {"Rex:C0", "Driver:P0", "Rex:C1", "Driver:P1", "Rex:C2"}},
      {{"C0"}, {"P0", "P1", "P2"}, {"Rex:C0", "Driver:P0"}},
      {{}, {"P0"}, {}},
  };
  for (const DialogueCase& c : cases) {
    GameScene s;
    MissionPlan p;
    p.challengerLines = c.challenger;
    p.playerLines = c.player;
    s.Build({p});
    GameController& g = *s.gc;
    g.SetCurrentMission(MissionType::checkPoints, 0);
    g.ShowDailouge();
    std::vector<std::string> seen;
    for (int frame = 0; frame < 60 * 20; ++frame) {
      std::string now;
      if (s.Shown(g.ChallangerDialoguePanel)) now = GameScene::Txt(g.challangerName_txt) + ":" + GameScene::Txt(g.challengerDialogue_txt);
      if (s.Shown(g.PlayerDialoguePanel)) now = GameScene::Txt(g.playerName_txt) + ":" + GameScene::Txt(g.playerDialogue_txt);
      if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
      s.Step();
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_TRUE(s.Shown(g.enterIntoMission_btn));
    EXPECT_FALSE(s.Shown(g.skip_btn));
  }
}

TEST(Missions, SkipEndsTheDialogueAndEntersTheMission) {
  GameScene s;
  MissionPlan p;
  p.challengerLines = {"C0", "C1"};
  s.Build({p});
  GameController& g = *s.gc;
  s.EnterZone(0);
  g.ShowDailouge();
  s.Seconds(1.0);
  EXPECT_TRUE(s.Shown(g.skip_btn));
  g.SkipDialouge();
  EXPECT_FALSE(s.Shown(g.skip_btn));
  EXPECT_FALSE(s.Shown(g.ChallangerDialoguePanel));
  EXPECT_TRUE(g.startTimer);
  EXPECT_EQ(GameScene::Txt(g.CPandDistence_txt), "0 / 3");
  s.Seconds(8.0);
  EXPECT_FALSE(s.Shown(g.ChallangerDialoguePanel));
  EXPECT_FALSE(s.Shown(g.PlayerDialoguePanel));
}

TEST(Missions, MissionTableReadsFromSceneData) {
  GameScene s;
  testsupport::TempAssets assets(s.run.data().path());
  assets.Write("scenes/MissionData.json", R"({"objects": [
    {"id": 1, "name": "GameController", "components": [{"type": "GameController", "showOfferAfterTimes": 4,
      "missions": [{"missionType": 5, "missionZone": 2, "missionStatement": "Smash them", "givenTime": 45,
                    "reduceTime_ForNextMission": 5, "minimumtime_ForMission": 20, "boxesToDistruct": 6,
                    "challanger": {"name": "Rex", "Dialogue": ["Ready?"]}, "player": {"Dialogue": ["Go"]}}]}]},
    {"id": 2, "name": "missionZone", "tag": "mission", "components": [{"type": "MissionTypeSelect", "missionType": 5}]}]})");
  ASSERT_TRUE(s.E().Scenes().Load("MissionData"));
  s.Step(2);
  GameController* g = GameController::ins();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(engine::Log::Has(engine::LogLevel::Error, "Vehicle is missing!"), true); // no Cars: no car, no crash
  EXPECT_EQ(g->showOfferAfterTimes, 4);
  ASSERT_EQ(g->missions.size(), 1u);
  const Missions& m = g->missions[0];
  EXPECT_EQ(m.missionType, MissionType::destruction);
  EXPECT_EQ(m.missionZone->Name(), "missionZone");
  EXPECT_EQ(m.givenTime, 45);
  EXPECT_EQ(m.boxesToDistruct, 6);
  EXPECT_EQ(m.challanger.Dialogue, std::vector<std::string>{"Ready?"});
  EXPECT_EQ(m.player.Dialogue, std::vector<std::string>{"Go"});
  g->SetCurrentMission(MissionType::destruction, 0);
  g->MissionAccept();
  g->SetCurrentMission(MissionType::destruction, 3); // not in the table: ignored
  EXPECT_EQ(g->trigMission, &g->missions[0]);
  s.Step(2);
}
