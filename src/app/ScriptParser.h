#pragma once
// Reads a play script: one command a line; blank lines and lines starting with `#` are skipped.
// A line that does not parse becomes an error (its line number and why), never an exception:
// the script is data and nothing in it is evaluated. Every line is checked, so one run of the
// parser reports every malformed line of a script.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

class ScriptParser {
public:
  struct Error {
    int line = 0; // 0: the script as a whole (it could not be read)
    std::string why;
  };
  struct Result {
    std::vector<ScriptCommand> commands;
    std::vector<Error> errors;
    bool Ok() const { return errors.empty(); }
  };

  // Longest wait, timeout or hold a script may ask for, and the most frames in one command.
  static constexpr double kMaxSeconds = 24.0 * 3600.0;
  static constexpr long long kMaxFrames = 24LL * 3600 * 60;
  // Scripts are small; anything bigger than this is refused unread.
  static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

  static Result Parse(std::string_view script);
  static Result ParseFile(const std::filesystem::path& file);
};
