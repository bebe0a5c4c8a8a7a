/*
 * Keeps no state: 360 frames make a full circle, which is 6 seconds at 60 frames per second.
 */
#include "presentation/objRotation.h"

#include "platform/engine/Transform.h"

void objRotation::OnFrame() { GetTransform().Rotate(glm::vec3(0.0f, 1.0f, 0.0f), 1.0f, engine::Space::World); }
