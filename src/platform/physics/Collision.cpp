/*
 * Reaches the touched object and its tag through the other collider at the time of the call,
 * storing neither.
 */
#include "platform/physics/Collision.h"

#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"

namespace physics {

engine::Object& Collision::OtherObject() const { return other_->GetObject(); }

const std::string& Collision::OtherTag() const { return other_->GetObject().Tag(); }

} // namespace physics
