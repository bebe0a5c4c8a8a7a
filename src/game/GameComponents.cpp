/*
 * Ties the component classes of the driving scene to string names in the engine's one type
 * registry, which is how the scene loader gets from a name in scene data to a class. It has to run
 * before a scene that uses these names is loaded.
 */
#include "game/GameComponents.h"

#include "game/CamConfig.h"
#include "game/CarController.h"
#include "game/Checkpoint.h"
#include "game/DestroyAble.h"
#include "game/DirectionArrow.h"
#include "game/ExplodeNow.h"
#include "game/GameController.h"
#include "game/GroundAligner.h"
#include "game/Minimap.h"
#include "game/MissionTypeSelect.h"
#include "game/ModeHandler.h"
#include "game/PickUpController.h"
#include "game/ShownInModes.h"
#include "game/TestingValues.h"
#include "game/TriggerEventHandler.h"
#include "game/WheelTrigger.h"
#include "platform/engine/TypeRegistry.h"

void RegisterGameComponents() {
  auto& r = engine::TypeRegistry::Instance();
  // Each string is a lookup key, spelled here like its class. A new component needs its own line,
  // and a renamed class should keep the old string while scene data still uses it.
  r.Register<GameController>("GameController");
  r.Register<MissionTypeSelect>("MissionTypeSelect");
  r.Register<CarController>("CarController");
  r.Register<ModeHandler>("ModeHandler");
  r.Register<DirectionArrow>("DirectionArrow");
  r.Register<PickUpController>("PickUpController");
  r.Register<Checkpoint>("Checkpoint");
  r.Register<ExplodeNow>("ExplodeNow");
  r.Register<DestroyAble>("DestroyAble");
  r.Register<WheelTrigger>("WheelTrigger");
  r.Register<GroundAligner>("GroundAligner");
  r.Register<CamConfig>("CamConfig");
  r.Register<TriggerEventHandler>("TriggerEventHandler");
  r.Register<TestingValues>("TestingValues");
  r.Register<Minimap>("Minimap");
  r.Register<ShownInModes>("ShownInModes");
}
