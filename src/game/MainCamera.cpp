/*
 * Looks up the camera object by tag, giving null without one.
 */
#include "game/MainCamera.h"

#include "platform/engine/Engine.h"

engine::Object* MainCamera::Find(engine::Engine& engine) {
  const std::vector<engine::Object*> tagged = engine.FindWithTag(kTag);
  return tagged.empty() ? nullptr : tagged.front();
}
