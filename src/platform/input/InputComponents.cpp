/*
 * Puts ActionButton into the shared type registry; Register returns the existing entry when the
 * name is already there.
 */
#include "platform/input/InputComponents.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/input/ActionButton.h"

namespace input {

void RegisterInputComponents() { engine::TypeRegistry::Instance().Register<ActionButton>("ActionButton"); }

} // namespace input
