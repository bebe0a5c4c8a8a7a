#pragma once
// Helpers for the game tests: a scene controller with the HUD pieces the sensor and props
// report to, trigger props, and a stand-in for the player car (a kinematic box tagged "Player"
// moved by its transform) where a test is about contacts only.

#include <string>

#include <glm/vec3.hpp>

#include "game/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game_test {

constexpr double kStep = 1.0 / 50.0; // one physics step per frame

inline engine::Object* Trigger(engine::Engine& e, const std::string& name, const std::string& tag, const glm::vec3& at,
                               const glm::vec3& size = {2, 2, 2}, engine::Object* parent = nullptr) {
  engine::Object* o = e.CreateObject(name);
  o->SetTag(tag);
  if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
  o->GetTransform().SetPosition(at);
  auto* c = o->AddComponent<physics::BoxCollider>();
  c->SetSize(size);
  c->SetTrigger(true);
  return o;
}

// A kinematic box tagged "Player", far from everything until moved.
inline engine::Object* StandIn(engine::Engine& e, const glm::vec3& at = {0, 0, -100}) {
  engine::Object* o = e.CreateObject("PlayerCar");
  o->SetTag("Player");
  o->GetTransform().SetPosition(at);
  o->AddComponent<physics::BoxCollider>()->SetSize({1, 1, 1});
  o->AddComponent<physics::RigidBody>()->SetKinematic(true);
  return o;
}

inline ui::Text* Label(engine::Engine& e, const std::string& name) {
  return e.CreateObject(name)->AddComponent<ui::Text>();
}

// The scene controller with the panels and texts the sensor reports to; no vehicles.
struct Hud {
  GameController* gc = nullptr;
  engine::Object* counterPanel = nullptr;
  ui::Text* counter = nullptr;
  engine::Object* timerPanel = nullptr;
  ui::Text* drift = nullptr;
  ui::Text* pick = nullptr;
  ui::Image* pickPanel = nullptr;
  engine::Object* missionPanel = nullptr;
  ui::Text* missionText = nullptr;

  explicit Hud(engine::Engine& e) {
    counterPanel = e.CreateObject("CPandDistencePanel");
    counter = Label(e, "CPandDistence_txt");
    timerPanel = e.CreateObject("TimerPanel");
    drift = Label(e, "drifftScore_txt");
    pick = Label(e, "pick_txt");
    pickPanel = e.CreateObject("PickScorePanel")->AddComponent<ui::Image>();
    missionPanel = e.CreateObject("missionPanel");
    missionText = Label(e, "mission_txt");
    engine::Object* o = e.CreateObject("GameController");
    o->SetActive(false);
    gc = o->AddComponent<GameController>();
    gc->CPandDistencePanel = counterPanel;
    gc->CPandDistence_txt = counter;
    gc->TimerPanel = timerPanel;
    gc->drifftScore_txt = drift;
    gc->pick_txt = pick;
    gc->PickScorePanel = pickPanel;
    gc->missionPanel = missionPanel;
    gc->mission_txt = missionText;
    o->SetActive(true);
  }
};

} // namespace game_test
