#pragma once
// A value carried by a scene-bound event call: the fixed argument written in scene data, or the
// value an event passes (a slider's value, an input's text).

#include <string>
#include <variant>

namespace engine {

class Object;

using Argument = std::variant<std::monostate, bool, int, float, std::string, Object*>;

} // namespace engine
