/*
 * Fetches the sleep timeout's state from the current engine, which owns it.
 */
#include "platform/render/ScreenSleep.h"

#include "platform/engine/Engine.h"

namespace render {

ScreenSleep::State& ScreenSleep::S() { return engine::Engine::OwnedByCurrent<State>(); }

} // namespace render
