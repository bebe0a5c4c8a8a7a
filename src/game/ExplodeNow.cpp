#include "game/ExplodeNow.h"

#include "game/GameControllerCalls.h"
#include "platform/effects/MeshExplosion.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

void ExplodeNow::OnStarted() { shatterTool = GetEngine().FindComponent<effects::MeshExplosion>(); }

void ExplodeNow::OnTriggerEntered(physics::Collider& other) {
  if (!other.CompareTag("Player")) return;
  // Once on its way to pieces, a second contact in the same step changes nothing.
  if (GetObject().IsDestroyQueued() || !GetObject().ActiveInHierarchy()) return;
  if (effects::MeshExplosion* tool = shatterTool.Get()) tool->Shatter(GetObject());
  GameControllerCalls::CrashWoodSfx();
}

void ExplodeNow::Describe(engine::TypeBuilder<ExplodeNow>& t) { t.Field("shatterTool", &ExplodeNow::shatterTool); }
