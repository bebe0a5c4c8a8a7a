#pragma once
// A garage vehicle and a driving-scene vehicle built in code on the shipped catalogs: the same
// saloon twice (one with a VehicleCustomizer, one with a Modification), both under one key.

#include <string>
#include <vector>

#include "garage/Modification.h"
#include "garage/VehicleCustomizer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "support/HeadlessEngine.h"

namespace garagetest {

struct Parts {
  engine::Object* car = nullptr;
  vehicle::VehicleController* controller = nullptr;
  std::vector<engine::Ref<engine::Object>> tyres;
  engine::Object* mount = nullptr;
  render::TextMesh* plate = nullptr;
};

// A saloon standing on the ground at `x`, with own tyre models, a spoiler mount and a plate;
// built inactive so the caller can add its customization component before it is enabled.
inline Parts BuildCar(engine::Engine& e, const std::string& name, float x) {
  Parts p;
  p.controller = vehicle::CarBuilder::Build(e, "vehicles/Saloon", {x, 0, 0}, 0, name);
  p.car = &p.controller->GetObject();
  p.car->SetActive(false);
  p.controller->SetUsePlayerInput(false);
  for (vehicle::VehicleWheel* w : p.controller->Wheels()) {
    engine::Object* tyre = e.CreateObject("Tyre");
    tyre->GetTransform().SetParent(&w->ModelTransform(), false);
    tyre->GetTransform().SetLocalScale({0.25f, 0.68f, 0.68f});
    tyre->AddComponent<render::MeshRenderer>()->mesh = "Wheel";
    p.tyres.emplace_back(tyre);
  }
  p.mount = e.CreateObject("SpoilerMount");
  p.mount->GetTransform().SetParent(&p.car->GetTransform(), false);
  p.mount->GetTransform().SetLocalPosition({0, 0.95f, -1.95f});
  engine::Object* plate = e.CreateObject("NumberPlate");
  plate->GetTransform().SetParent(&p.car->GetTransform(), false);
  plate->AddComponent<render::MeshRenderer>();
  p.plate = plate->AddComponent<render::TextMesh>();
  return p;
}

struct Garage {
  testsupport::HeadlessEngine run;
  Parts shown;
  VehicleCustomizer* customizer = nullptr;

  // `prepare` runs on the fresh store before the vehicle is first shown.
  explicit Garage(const std::string& key = "Car0", void (*prepare)() = nullptr) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    if (prepare) prepare();
    engine::Object* ground = run->CreateObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<physics::BoxCollider>()->SetSize({200, 1, 200});
    shown = BuildCar(run.engine(), "GarageCar", 0);
    customizer = shown.car->AddComponent<VehicleCustomizer>();
    Vehicle& v = customizer->customization;
    v.PrefKey = key;
    v._price = 0;
    v.bodyMat = "Body_Saloon";
    v.spoilerMat = "Spoiler";
    v.bodyColors = "Customization/BodyPaint";
    v.hasSpoiler = true;
    v.spoilerContainer = shown.mount;
    v.txtNumPlate = shown.plate;
    customizer->defaultWheels = shown.tyres;
    shown.car->SetActive(true);
    run.Step(2);
  }

  // The same vehicle as the driving scene spawns it, reading under `key`.
  Modification* SpawnInGame(const std::string& key, float x = 10) {
    Parts p = BuildCar(run.engine(), "GameCar", x);
    auto* m = p.car->AddComponent<Modification>();
    Customization& c = m->customization;
    c.PrefKey = key;
    c.bodyMat = "Body_Saloon";
    c.rimMat = "Rim";
    c.spoilerMat = "Spoiler";
    c.bodyColors = "Customization/BodyPaint";
    c.rimColor = "Customization/RimPaint";
    c.spoilerContainer = p.mount;
    c.txtNumPlate = p.plate;
    m->defaultWheels = p.tyres;
    p.car->SetActive(true);
    run.Step(2);
    return m;
  }
};

// Copies of catalog wheels below a car's wheel nodes (the own tyre models excluded).
inline int FittedWheelCopies(vehicle::VehicleController& car) {
  int n = 0;
  for (vehicle::VehicleWheel* w : car.Wheels())
    for (engine::Transform* child : w->ModelTransform().Children())
      if (child->GetObject().Name().rfind("Wheel_", 0) == 0 && !child->GetObject().IsDestroyQueued()) ++n;
  return n;
}

} // namespace garagetest
