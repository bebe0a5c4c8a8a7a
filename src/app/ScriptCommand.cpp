/*
 * Converts command kinds and comparison operators to and from the words scripts use, through two
 * tables indexed by enum value.
 */
#include "app/ScriptCommand.h"

#include <array>

namespace {

// The order must follow Kind exactly, since positions are cast to the enum and back: "until" at
// index 2 is Kind::Until. A new kind needs its name at the same position.
constexpr std::array<std::string_view, 13> kKindNames{"wait",  "frames", "until", "click", "slide", "type", "key",
                                                      "touch", "drive",  "print", "pref",  "log",   "expect"};
constexpr std::array<std::string_view, 7> kOpNames{"==", "!=", "<", "<=", ">", ">=", "~"};

} // namespace

std::string_view ScriptCommand::NameOf(Kind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::optional<ScriptCommand::Kind> ScriptCommand::KindFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (kKindNames[i] == name) return static_cast<Kind>(i);
  return std::nullopt;
}

std::string_view ScriptCommand::NameOf(Op op) { return kOpNames[static_cast<std::size_t>(op)]; }

std::optional<ScriptCommand::Op> ScriptCommand::OpFromName(std::string_view name) {
  for (std::size_t i = 0; i < kOpNames.size(); ++i)
    if (kOpNames[i] == name) return static_cast<Op>(i);
  return std::nullopt;
}
