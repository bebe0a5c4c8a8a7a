// A vehicle customised in the garage shows the same way in the driving scene: the garage writes
// the keys, the driving scene's twin reads the very same strings. Damaged stored values never
// break either side: they fall back to the defaults and say so in the log.

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "garage/CustomizationKeys.h"
#include "garage/PaintCatalog.h"
#include "garage/SpoilerCatalog.h"
#include "garage/WheelCatalog.h"
#include "garage/GarageFixture.h"
#include "platform/engine/Prefs.h"
#include "platform/render/MaterialLibrary.h"

namespace {

using garagetest::FittedWheelCopies;
using garagetest::Garage;

glm::vec4 BodyPaint(int i) { return PaintCatalog::Find("Customization/BodyPaint")->colors[static_cast<std::size_t>(i)].color; }
glm::vec4 BodyColour() { return render::MaterialLibrary::Find("Body_Saloon")->GetColor("_Color"); }
glm::vec4 SpoilerColour() { return render::MaterialLibrary::Find("Spoiler")->GetColor("_Color"); }

bool RendererOn(engine::Object& o) {
  return static_cast<engine::Component*>(o.GetComponent<render::MeshRenderer>())->Enabled();
}

int ActiveChildren(engine::Object& mount) {
  int n = 0;
  for (engine::Transform* c : mount.GetTransform().Children())
    if (c->GetObject().ActiveSelf() && !c->GetObject().IsDestroyQueued()) ++n;
  return n;
}

TEST(Customization, WhatTheGarageSavesTheDrivingSceneShows) {
  Garage g("Car1");
  VehicleCustomizer& c = *g.customizer;
  vehicle::VehicleController& car = *g.shown.controller;
  // Never customised: colour 0, own wheels, spoiler 0, and the vehicle's own suspension.
  EXPECT_EQ(c.selectedColor, 0);
  EXPECT_EQ(FittedWheelCopies(car), 0);
  EXPECT_FLOAT_EQ(c.suspensionFront, 0.2f);
  EXPECT_EQ(g.shown.plate->GetText(), "Brivano");

  c.selectedColor = 2;
  c.selectedWheel = 3;
  c.selectedSpoiler = 1;
  c.UpdateBodyColor(2);
  c.UpdateWheels(3);
  c.UpdateSpoiler(1);
  c.ChangeFrontSuspension(0.12f);
  c.ChangeRearSuspension(-1.0f); // 0 or less takes effect, and is saved, as 0.05
  c.ChangeFrontCamber(-3.0f);
  c.ChangeRearCamber(-1.5f);
  c.SaveCustomization();
  c.ChangeNumberPlateText("CITY 42");
  g.run.Step(2);
  EXPECT_EQ(FittedWheelCopies(car), 4);
  EXPECT_EQ(BodyColour(), BodyPaint(2));
  EXPECT_EQ(SpoilerColour(), BodyPaint(2));

  // The keys are the vehicle's PrefKey with the suffixes.
  EXPECT_EQ(engine::Prefs::GetInt("Car1_SelectedColor", -1), 2);
  EXPECT_EQ(engine::Prefs::GetInt("Car1_SelectedWheel", -1), 3);
  EXPECT_EQ(engine::Prefs::GetInt("Car1_SelectedSpoiler", -1), 1);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Car1_SuspensionFront", -1), 0.12f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Car1_SuspensionRear", -1), 0.05f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Car1_CamberFront", -1), -3.0f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Car1_CamberRear", -1), -1.5f);
  EXPECT_EQ(engine::Prefs::GetString("NumberPlate"), "CITY 42");

  // Paint the material something else, as another vehicle of the garage would.
  render::MaterialLibrary::Find("Body_Saloon")->SetColor("_Color", {0, 0, 0, 1});
  Modification* m = g.SpawnInGame("Car1");
  vehicle::VehicleController& twin = *m->vehicleController;
  EXPECT_EQ(m->selectedColor, 2);
  EXPECT_EQ(m->selectedWheel, 3);
  EXPECT_EQ(m->selectedSpoiler, 1);
  EXPECT_EQ(BodyColour(), BodyPaint(2));
  EXPECT_EQ(FittedWheelCopies(twin), 4);
  EXPECT_EQ(ActiveChildren(*m->customization.spoilerContainer), 1);
  EXPECT_FLOAT_EQ(twin.FrontRightWheel()->SuspensionDistance(), 0.12f);
  EXPECT_FLOAT_EQ(twin.RearRightWheel()->SuspensionDistance(), 0.05f);
  EXPECT_FLOAT_EQ(twin.FrontRightWheel()->Camber(), -3.0f);
  EXPECT_FLOAT_EQ(twin.RearRightWheel()->Camber(), -1.5f);
  EXPECT_EQ(m->customization.txtNumPlate->GetText(), "CITY 42");
  // No rim colour stored: the rim gets the first colour of its palette.
  EXPECT_EQ(render::MaterialLibrary::Find("Rim")->GetColor("_Color"),
            PaintCatalog::Find("Customization/RimPaint")->colors[0].color);
  // Another key saw none of this.
  Modification* other = g.SpawnInGame("Car4", 20);
  EXPECT_EQ(other->selectedWheel, 0);
  EXPECT_EQ(FittedWheelCopies(*other->vehicleController), 0);
}

TEST(Customization, WheelsFitMirrorAndComeOffAgain) {
  Garage g;
  VehicleCustomizer& c = *g.customizer;
  vehicle::VehicleController& car = *g.shown.controller;
  c.UpdateWheels(2);
  g.run.Step(1);
  c.UpdateWheels(2); // the same set twice: still one copy per wheel
  g.run.Step(1);
  EXPECT_EQ(FittedWheelCopies(car), 4);
  for (vehicle::VehicleWheel* w : car.Wheels()) {
    for (engine::Transform* child : w->ModelTransform().Children()) {
      if (child->GetObject().Name().rfind("Wheel_", 0) != 0 || child->GetObject().IsDestroyQueued()) continue;
      EXPECT_EQ(child->LocalScale().x < 0, w->ModelTransform().LocalPosition().x > 0) << "right side mirrored";
    }
    EXPECT_FLOAT_EQ(w->Radius(), 0.34f) << "radius kept without applyWheelRedius";
  }
  for (auto& tyre : g.shown.tyres) EXPECT_FALSE(RendererOn(*tyre));
  // Back to the own wheels: copies gone, own meshes shown, radius from the own models.
  car.Wheels()[0]->SetRadius(0.5f);
  c.UpdateWheels(0);
  g.run.Step(1);
  EXPECT_EQ(FittedWheelCopies(car), 0);
  for (auto& tyre : g.shown.tyres) EXPECT_TRUE(RendererOn(*tyre));
  EXPECT_NEAR(car.Wheels()[0]->Radius(), 0.34f, 2e-3f); // the bounds of a wheel standing a little turned
}

TEST(Customization, SpoilersDoorsAndReloadUndoUnsavedChanges) {
  {
    Garage g;
    VehicleCustomizer& c = *g.customizer;
    engine::Object& mount = *c.customization.spoilerContainer;
    EXPECT_EQ(c.allSpoilers.size(), SpoilerCatalog::Instance()->spoilers.size());
    c.UpdateSpoiler(3);
    EXPECT_EQ(ActiveChildren(mount), 1);
    EXPECT_TRUE(c.allSpoilers[3]->ActiveSelf());
    c.ChangeFrontSuspension(0.1f);
    c.LoadCustomization(); // nothing saved: back to spoiler 0 and the suspension as it is now
    EXPECT_TRUE(c.allSpoilers[0]->ActiveSelf());
    EXPECT_FALSE(c.allSpoilers[3]->ActiveSelf());
    // Disabled: the copies go with it.
    g.shown.car->SetActive(false);
    g.run.Step(1);
    EXPECT_TRUE(c.allSpoilers.empty());
    EXPECT_EQ(mount.GetTransform().ChildCount(), 0);
  }

  // Doors: open, then closed again, each turn eased over the door time.
  Garage d;
  engine::Object* left = d.run->CreateObject("DoorL");
  engine::Object* right = d.run->CreateObject("DoorR");
  d.customizer->customization.leftDoor = left;
  d.customizer->customization.rightDoor = right;
  d.customizer->customization.doorAnimTime = 1.0f;
  d.customizer->ChangeDoorState();
  EXPECT_TRUE(d.customizer->doorState);
  d.run.RunFor(1.1);
  EXPECT_NEAR(left->GetTransform().LocalEulerAngles().y, 45.0f, 0.01f);
  EXPECT_NEAR(right->GetTransform().LocalEulerAngles().y, 315.0f, 0.01f);
  d.customizer->ChangeDoorState();
  d.run.RunFor(1.1);
  EXPECT_NEAR(glm::length(left->GetTransform().LocalEulerAngles()), 0.0f, 0.01f);
  EXPECT_NEAR(glm::length(right->GetTransform().LocalEulerAngles()), 0.0f, 0.01f);
  EXPECT_FALSE(d.customizer->doorState);
  d.customizer->ChangeLightState();
  EXPECT_FALSE(d.customizer->lightState);
}

TEST(Customization, DamagedStoredValuesFallBackAndAreLogged) {
  struct Case {
    const char* what;
    void (*store)();
    const char* logged;
  } cases[] = {
      {"wheel index past the catalog", [] { engine::Prefs::SetInt("Car0_SelectedWheel", 99); }, "Car0_SelectedWheel"},
      {"negative colour", [] { engine::Prefs::SetInt("Car0_SelectedColor", -4); }, "Car0_SelectedColor"},
      {"spoiler stored as text", [] { engine::Prefs::SetString("Car0_SelectedSpoiler", "big"); }, "Car0_SelectedSpoiler"},
      {"suspension stored as text", [] { engine::Prefs::SetString("Car0_SuspensionFront", "low"); }, "Car0_SuspensionFront"},
      {"a very long plate", [] { engine::Prefs::SetString("NumberPlate", std::string(5000, 'W')); }, "NumberPlate"},
  };
  for (const Case& k : cases) {
    // Both sides read it: the garage and the driving scene.
    Garage g("Car0", k.store);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, k.logged)) << k.what;
    EXPECT_EQ(g.customizer->selectedWheel, 0) << k.what;
    EXPECT_EQ(g.customizer->selectedColor, 0) << k.what;
    EXPECT_EQ(g.customizer->selectedSpoiler, 0) << k.what;
    EXPECT_FLOAT_EQ(g.shown.controller->FrontRightWheel()->SuspensionDistance(), 0.2f) << k.what;
    EXPECT_LE(g.shown.plate->GetText().size(), CustomizationKeys::kMaxPlateLength) << k.what;
    Modification* m = g.SpawnInGame("Car0");
    EXPECT_EQ(m->selectedWheel, 0) << k.what;
    EXPECT_LE(m->customization.txtNumPlate->GetText().size(), CustomizationKeys::kMaxPlateLength) << k.what;
  }
}

} // namespace
