/*
 * Sets up a complete scene around a GameController and gives tests short helpers to move the car
 * and read the HUD. The constructor puts the shared settings, time scale and game mode into a
 * known state, and Build then creates ground, vehicles, HUD objects and missions while the
 * controller's object is inactive. Activating it last lets the controller start with its
 * references filled in. Afterwards tests teleport the car with Put, EnterZone or PlayThrough,
 * which also step physics, and query panels with Shown and Txt. Car, Sensor and the mission
 * helpers need Build to have run.
 */
#pragma once
// A small driving scene built in code for the scene controller's tests: flat ground, the
// default car as the only vehicle template, the HUD objects the controller references (named
// after their fields), and career missions with zones, items, start and after-mission points.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/CarController.h"
#include "game/Checkpoint.h"
#include "game/DirectionArrow.h"
#include "game/GameController.h"
#include "garage/Modification.h"
#include "game/MissionTypeSelect.h"
#include "game/ModeHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "progress/GlobalValue.h"
#include "progress/PlayerData.h"
#include "support/HeadlessEngine.h"

namespace game_test {

using engine::Object;

// Where a mission's pieces stand: zone, start point, checkpoints (or the end marker / boxes)
// along +z from the start, after-mission point.
struct MissionPlan {
  MissionType type = MissionType::checkPoints;
  int givenTime = 60;
  // Seconds taken off the limit after a win; minimum below is the floor that goes with it.
  int reduce = 10;
  int minimum = 30;
  // Ignored for types other than the two named here.
  int checkpoints = 3; // checkPoints / stunts
  // Build places this many boxes whatever the mission type is, so leave it at 0 unless boxes are
  // wanted.
  int boxes = 0;       // destruction
  int driftPoints = 0; // earnWithDrift
  std::string statement = "Pass the checkpoints";
  std::vector<std::string> challengerLines;
  std::vector<std::string> playerLines;
};

class GameScene {
public:
  // Behaviour, time scale and mode are static, so they are set here in case an earlier test left
  // other values. Values a test wants stored go between this constructor and Build.
  explicit GameScene(Mode mode = Mode::Free, std::uint64_t seed = 1) : run(seed) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    vehicle::VehicleSettings::Reset();
    engine::Time::SetTimeScale(1);
    ModeHandler::mode = mode;
  }
  // Puts the shared state back to free mode and normal speed, even when a test ends in the middle
  // of a pause or with an empty tank.
  ~GameScene() {
    ModeHandler::mode = Mode::Free;
    engine::Time::SetTimeScale(1);
    vehicle::VehicleSettings::Reset();
  }

  engine::Engine& E() { return run.engine(); }

  Object* Make(const std::string& name, bool active = true, const glm::vec3& at = glm::vec3(0.0f)) {
    Object* o = E().CreateObject(name);
    o->GetTransform().SetPosition(at);
    // The active state is set before the caller adds components, so a component added to an
    // inactive object does not run until that object is activated.
    o->SetActive(active);
    return o;
  }
  template <class W>
  W* Widget(const std::string& name, bool active = true) {
    return Make(name, active)->AddComponent<W>();
  }
  Object* Trigger(const std::string& name, const std::string& tag, const glm::vec3& at, const glm::vec3& size,
                  Object* parent = nullptr) {
    Object* o = Make(name, true, at);
    o->SetTag(tag);
    // The position was set before the parent, with the mission's full x and z and not as an offset
    // from the container.
    if (parent) o->GetTransform().SetParent(&parent->GetTransform());
    auto* box = o->AddComponent<physics::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return o;
  }

  // Builds the scene (before the controller is created) and creates the controller.
  void Build(const std::vector<MissionPlan>& plans = {}) {
    // The top surface lies at y = 0. The ground covers x from -400 to 400 and z from -400 to 800,
    // so with missions 60 apart, six of them and their after-mission points fit on it.
    Object* ground = Make("Ground", true, {0, -0.5f, 200});
    ground->AddComponent<physics::BoxCollider>()->SetSize({800, 1, 1200});

    // The vehicle template: the default car with its mission sensor, kept hidden.
    vehicle::VehicleController* vc = vehicle::CarBuilder::Build(E(), vehicle::VehicleTuning{}, {0, 0.1f, -500}, 0, "Car0");
    vc->SetUsePlayerInput(false);
    carTemplate = &vc->GetObject();
    // Hidden before the sensor is added, so the template's own sensor stays idle and only the
    // spawned copy takes part in the game.
    carTemplate->SetActive(false);
    carTemplate->SetTag("Player");
    carTemplate->AddComponent<CarController>();

    // Inactive until the end of Build, because the controller uses its references as soon as it
    // starts.
    Object* controllerObject = Make("GameController", false);
    gc = controllerObject->AddComponent<GameController>();
    gc->Cars = {carTemplate};
    // Vehicle 1 for the offer: the same car under its own ownership key.
    vehicle::VehicleController* second = vehicle::CarBuilder::Build(E(), vehicle::VehicleTuning{}, {10, 0.1f, -500}, 0, "Car1");
    second->SetUsePlayerInput(false);
    Object* secondTemplate = &second->GetObject();
    secondTemplate->SetActive(false);
    secondTemplate->SetTag("Player");
    secondTemplate->AddComponent<CarController>();
    // With this the vehicle list has indices 0 and 1; a stored selection beyond that matches no
    // template.
    gc->Cars.push_back(secondTemplate);
    for (Object* t : {carTemplate, secondTemplate}) {
      auto* m = t->AddComponent<Modification>();
      // The object's name serves as the key, so the two cars do not share stored ownership.
      m->customization.PrefKey = t->Name();
      // Offers are added in the same order as Cars, so the same index refers to the same vehicle
      // in both lists.
      gc->offers.push_back(Offer{m, ""});
    }
    gc->pnlOffer = Make("pnlOffer", false);
    gc->imgOfferObj = Widget<ui::Image>("imgOfferObj");
    gc->carSpawnPos = Make("carSpawnPos", true, {0, 0.1f, 0});
    gc->PauseCanvas = Make("PauseCanvas", false);
    gc->mobileControls = Make("mobileControls");
    gc->btnRestart = Make("btnRestart");
    gc->btnResetCar = Widget<ui::Button>("btnResetCar");
    // Added in order, so that the position in the list equals the number of the control style it
    // highlights.
    for (int i = 0; i < 3; ++i) gc->imgCtrls.push_back(Widget<ui::Image>("imgCtrls" + std::to_string(i)));
    gc->sliderGlobalVol = Widget<ui::Slider>("sliderGlobalVol");
    gc->sliderMusicVol = Widget<ui::Slider>("sliderMusicVol");
    gc->sliderSoundVol = Widget<ui::Slider>("sliderSoundVol");
    gc->canvasFuel = Make("canvasFuel", false);
    gc->dirArrow = Make("dirArrow", false)->AddComponent<DirectionArrow>();
    gc->bhvrChanger = Make("bhvrChanger");
    gc->grip = Make("grip");
    gc->drift = Make("drift", false);
    gc->PickScorePanel = Widget<ui::Image>("PickScorePanel", false);
    gc->pick_txt = Widget<ui::Text>("pick_txt", false);
    gc->vehicleCamera = Make("vehicleCamera")->AddComponent<vehicle::ChaseCamera>();
    gc->missionPanel = Make("missionPanel", false);
    gc->mission_txt = Widget<ui::Text>("mission_txt");
    gc->Statement_timer_txt = Widget<ui::Text>("Statement_timer_txt");
    gc->PlayerDialoguePanel = Make("PlayerDialoguePanel", false);
    gc->playerDialogue_txt = Widget<ui::Text>("playerDialogue_txt");
    gc->playerName_txt = Widget<ui::Text>("playerName_txt");
    gc->ChallangerDialoguePanel = Make("ChallangerDialoguePanel", false);
    gc->challengerDialogue_txt = Widget<ui::Text>("challengerDialogue_txt");
    gc->challangerName_txt = Widget<ui::Text>("challangerName_txt");
    gc->enterIntoMission_btn = Widget<ui::Button>("enterIntoMission_btn", false);
    gc->skip_btn = Widget<ui::Button>("skip_btn", false);
    gc->TimerPanel = Make("TimerPanel", false);
    gc->timer_txt = Widget<ui::Text>("timer_txt");
    gc->CPandDistencePanel = Make("CPandDistencePanel", false);
    gc->CPandDistence_txt = Widget<ui::Text>("CPandDistence_txt");
    gc->DrifftScorePanel = Widget<ui::Image>("DrifftScorePanel", false);
    gc->drifftScore_txt = Widget<ui::Text>("drifftScore_txt");
    gc->btnAbortMission = Make("btnAbortMission", false);
    gc->LevelUpCanvas = Make("LevelUpCanvas", false);
    gc->totalDistence_txt_up = Widget<ui::Text>("totalDistence_txt_up", false);
    gc->missionDistence_txt_up = Widget<ui::Text>("missionDistence_txt_up", false);
    gc->missionScore_txt_up = Widget<ui::Text>("missionScore_txt_up", false);
    gc->bonusScore_txt_up = Widget<ui::Text>("bonusScore_txt_up", false);
    gc->LevelFailCanvas = Make("LevelFailCanvas", false);
    gc->totalDistence_txt_fail = Widget<ui::Text>("totalDistence_txt_fail", false);
    gc->missionDistence_txt_fail = Widget<ui::Text>("missionDistence_txt_fail", false);
    gc->missionScore_txt_fail = Widget<ui::Text>("missionScore_txt_fail", false);
    gc->bonusScore_txt_fail = Widget<ui::Text>("bonusScore_txt_fail", false);

    // Missions side by side along +x, 60 m apart; each runs along +z from z = 100.
    gc->missions.clear();
    for (std::size_t i = 0; i < plans.size(); ++i) {
      const MissionPlan& p = plans[i];
      // Mission 0 stands at x = 60 and mission 1 at x = 120. The car spawns at x = 0, so it is
      // outside every zone at the start.
      const float x = 60.0f * static_cast<float>(i + 1);
      const std::string n = std::to_string(i);
      Missions m;
      m.missionType = p.type;
      m.missionStatement = p.statement;
      m.givenTime = p.givenTime;
      m.reduceTime_ForNextMission = p.reduce;
      m.minimumtime_ForMission = p.minimum;
      m.boxesToDistruct = p.boxes;
      m.driftPointsToEarn = p.driftPoints;
      m.challanger.name = "Rex";
      m.challanger.Dialogue = p.challengerLines;
      m.player.Dialogue = p.playerLines;
      Object* zone = Trigger("missionZone" + n, "mission", {x, 1, 0}, {8, 4, 8});
      // The zone carries the mission's type as well, and both come from the same plan so that they
      // agree.
      zone->AddComponent<MissionTypeSelect>()->missionType = p.type;
      m.missionZone = zone;
      Object* items = Make("missionItems" + n, true, {x, 0, 100});
      // Three checkpoints stand at z = 120, 160 and 200. They are created in the order they must
      // be passed, which PlayThrough relies on.
      for (int c = 0; c < p.checkpoints && (p.type == MissionType::checkPoints || p.type == MissionType::stunts); ++c)
        Trigger("checkPoint" + n + "_" + std::to_string(c), "checkPoint", {x, 1, 120.0f + 40.0f * c}, {8, 4, 2}, items)
            ->AddComponent<Checkpoint>();
      // These two types need a single marker, placed where the third checkpoint of a default plan
      // would be.
      if (p.type == MissionType::crossDistence || p.type == MissionType::highJump)
        Trigger("endDistence" + n, "endDistence", {x, 1, 200}, {8, 4, 2}, items);
      // Boxes stand 20 apart from z = 130 on: 130, 150, 170 and so forth.
      for (int b = 0; b < p.boxes; ++b)
        Trigger("Crumbler" + n + "_" + std::to_string(b), "Crumbler", {x, 1, 130.0f + 20.0f * b}, {2, 2, 2}, items);
      // The pieces stay hidden with their container until the mission is set up, so driving past
      // earlier counts nothing.
      items->SetActive(false);
      m.missionItems = items;
      m.startpos = Make("startpos" + n, true, {x, 0.1f, 100});
      // 20 to the side of a zone that is 8 wide, so a car put here after a mission does not stand
      // in the same zone again. The next zone begins another 36 further on.
      m.afterMissionPos = Make("afterMissionPos" + n, true, {x + 20, 0.1f, 0});
      // The vector stores a copy, so every field has to be filled in before this line.
      gc->missions.push_back(m);
    }
    // This starts the controller. The two frames after it let the controller and the newly spawned
    // car settle before a test looks at them.
    controllerObject->SetActive(true);
    Step(2);
  }

  void Step(int frames = 1) { run.Step(frames); }
  void Seconds(double s) { run.RunFor(s); }
  // Runs until `done` or `limit` seconds of frames.
  template <class F>
  bool Until(F&& done, double limit) {
    // The limit becomes a whole number of frames, rounded down. The condition is checked before
    // each frame, so one that already holds costs no time, and once more after the last frame.
    const int max = static_cast<int>(limit / testsupport::HeadlessEngine::kFrame);
    for (int n = 0; n < max; ++n) {
      if (done()) return true;
      run.Step();
    }
    return done();
  }

  Object& Car() { return *gc->currentPlayer; }
  CarController& Sensor() { return *gc->_carController; }
  // Puts the car at `at` (teleporting its body) and lets physics see it there.
  void Put(const glm::vec3& at) {
    // Nothing between the old and the new place is touched. Three frames give physics time to
    // report the contacts that begin or end here.
    Car().GetTransform().SetPosition(at);
    Step(3);
  }
  // Drives the car into mission i's zone.
  void EnterZone(int i) { Put(gc->missions[i].missionZone->GetTransform().Position() + glm::vec3(0, -0.9f, 0)); }
  // Missions stand at x = 60 and above, so x = -100 is clear of every zone and still on the
  // ground.
  void LeaveZone() { Put({-100, 0.1f, 0}); }
  // Through every piece of mission i's items that counts (checkpoints in order, boxes, marker).
  void PlayThrough(int i) {
    Object* items = gc->missions[i].missionItems.Get();
    // Walks the children in list order, which has to match the order in which the checkpoints are
    // shown.
    for (engine::Transform* c : items->GetTransform().Children()) {
      // The pieces are centred at y = 1, so 0.9 lower puts the car at 0.1, its spawn height.
      Put(c->Position() + glm::vec3(0, -0.9f, 0));
      // Backs the car 10 out of the piece so that the contact ends before the next one. Boxes are
      // 20 apart, so this spot lies between two of them.
      Put(c->Position() + glm::vec3(0, -0.9f, -10));
    }
  }
  // A panel under a hidden parent counts as not shown, and so does an empty reference.
  bool Shown(const engine::Ref<Object>& o) const { return o && o->ActiveInHierarchy(); }
  template <class W>
  bool Shown(const engine::Ref<W>& w) const {
    return w && w->GetObject().ActiveInHierarchy();
  }
  // The marker text tells a missing widget from one whose text is empty.
  static std::string Txt(const engine::Ref<ui::Text>& t) { return t ? t->text : std::string("<none>"); }

  testsupport::HeadlessEngine run;
  // Null until Build. The engine's object holds the controller, so this pointer must not be used
  // after the controller is removed.
  GameController* gc = nullptr;
  Object* carTemplate = nullptr;
};

} // namespace game_test
