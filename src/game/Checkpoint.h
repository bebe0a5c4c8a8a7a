#pragma once
// Marks a checkpoint of a checkpoint or stunts mission: the mission set-up finds the
// checkpoints under the mission's items by this component, in hierarchy order.

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class Checkpoint : public engine::Component {
public:
  static void Describe(engine::TypeBuilder<Checkpoint>&) {}
};
