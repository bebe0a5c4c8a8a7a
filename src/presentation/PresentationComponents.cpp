/*
 * Enters each component class of this folder in the type registry under a text name, so that
 * objects described by data can be built from it.
 */
#include "presentation/PresentationComponents.h"

#include "platform/engine/TypeRegistry.h"
#include "presentation/CarLights.h"
#include "presentation/DisableObject.h"
#include "presentation/DriverAnimator.h"
#include "presentation/EnableAfterTime.h"
#include "presentation/FPSCounter.h"
#include "presentation/GraphicsOptions.h"
#include "presentation/IkControll.h"
#include "presentation/MatColorAnimator.h"
#include "presentation/NeverSleep.h"
#include "presentation/OnDisableEvent.h"
#include "presentation/QualityManager.h"
#include "presentation/SetColor.h"
#include "presentation/WaterMovement.h"
#include "presentation/objRotation.h"

// Must run before a scene that uses these components is loaded. A new component needs its include
// above and its own line here.
void RegisterPresentationComponents() {
  auto& r = engine::TypeRegistry::Instance();
  // These strings are what scene data writes under "type". A class can be renamed while its string
  // stays, but a changed string no longer matches the scenes that use the old one.
  r.Register<QualityManager>("QualityManager");
  r.Register<CarLights>("CarLights");
  r.Register<GraphicsOptions>("GraphicsOptions");
  r.Register<MatColorAnimator>("MatColorAnimator");
  r.Register<SetColor>("SetColor");
  r.Register<WaterMovement>("WaterMovement");
  r.Register<objRotation>("objRotation");
  r.Register<EnableAfterTime>("EnableAfterTime");
  r.Register<OnDisableEvent>("OnDisableEvent");
  r.Register<NeverSleep>("NeverSleep");
  r.Register<DisableObject>("DisableObject");
  r.Register<FPSCounter>("FPSCounter");
  r.Register<IkControll>("IkControll");
  r.Register<DriverAnimator>("DriverAnimator");
}
