#pragma once
// Debug, warning and error lines. Every line goes to stderr (unless muted) and to an in-memory
// sink that tests and the scripted-play `log` command read back.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
public:
  static void Debug(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Lines kept in memory since the last Clear (at most kMaxLines; the oldest drop first).
  static std::vector<LogLine> Lines();
  static void Clear();
  // True when a line of the given level (any level when omitted) equals `text` exactly.
  static bool Has(std::string_view text);
  static bool Has(LogLevel level, std::string_view text);
  // True when a line of the given level contains `part`.
  static bool Contains(LogLevel level, std::string_view part);
  // Lines at or above this level are echoed to stderr; tests raise it to keep output short.
  static void SetEchoLevel(LogLevel level);
  static void SetEcho(bool on);

  static constexpr std::size_t kMaxLines = 10000;
};

} // namespace engine
