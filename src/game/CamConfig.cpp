/*
 * Looks up the main camera once at start and hands the preset to the chase camera found there;
 * with none found, nothing is set.
 */
#include "game/CamConfig.h"

#include "game/MainCamera.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/ChaseCamera.h"

void CamConfig::OnStarted() {
  engine::Object* main = MainCamera::Find(GetEngine());
  // The lookup replaces whatever cam held before.
  cam = main ? main->GetComponentInParent<vehicle::ChaseCamera>() : nullptr;
  if (vehicle::ChaseCamera* c = cam.Get()) {
    c->SetDistance(tpsDistance);
    c->SetHeight(tpsHeight);
  }
}

void CamConfig::Describe(engine::TypeBuilder<CamConfig>& t) {
  t.Field("cam", &CamConfig::cam).Field("tpsDistance", &CamConfig::tpsDistance).Field("tpsHeight", &CamConfig::tpsHeight);
}
