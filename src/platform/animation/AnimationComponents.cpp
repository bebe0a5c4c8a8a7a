/*
 * Enters the humanoid figure components into the engine's type registry, each under a fixed name.
 */
#include "platform/animation/AnimationComponents.h"

#include "platform/animation/Animator.h"
#include "platform/animation/Avatar.h"
#include "platform/animation/FigureLook.h"
#include "platform/animation/HumanFigure.h"
#include "platform/engine/TypeRegistry.h"

namespace animation {

void RegisterAnimationComponents() {
  auto& r = engine::TypeRegistry::Instance();
  // The name is a separate string, so renaming a class does not change what it is registered as.
  r.Register<HumanFigure>("HumanFigure");
  r.Register<Avatar>("Avatar");
  r.Register<Animator>("Animator");
  r.Register<FigureLook>("FigureLook");
}

} // namespace animation
