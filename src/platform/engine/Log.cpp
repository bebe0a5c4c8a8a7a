/*
 * Keeps one process-wide log. The level helpers funnel into Write, which may echo a line to stderr
 * and then stores it in a bounded queue that the query methods search. Write, the queries and the
 * setters hold the same mutex for their whole body; it is not recursive, so code under the lock
 * must not call back into Log.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
  LogLevel echoLevel = LogLevel::Debug;
  bool echo = true;
};

LogState& State() {
  // Built on first use, so logging from another file's static initializer works; C++ makes this
  // construction thread-safe.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

} // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

// Worker threads (ad and analytics stand-ins) may log too, so the sink is locked.
void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The echo settings filter stderr only: a muted line is still stored below and can be found by
  // Has.
  if (s.echo && level >= s.echoLevel) {
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  s.lines.push_back({level, std::string(text)});
  // One line in, at most one out: the 10001st push drops the oldest.
  if (s.lines.size() > kMaxLines) s.lines.pop_front();
}

std::vector<LogLine> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Copied under the lock, so the caller can iterate while other threads log.
  return {s.lines.begin(), s.lines.end()};
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

bool Log::Has(std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const LogLine& l : s.lines)
    if (l.text == text) return true;
  return false;
}

bool Log::Has(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const LogLine& l : s.lines)
    if (l.level == level && l.text == text) return true;
  return false;
}

bool Log::Contains(LogLevel level, std::string_view part) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const LogLine& l : s.lines)
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

void Log::SetEchoLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echoLevel = level;
}

void Log::SetEcho(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

} // namespace engine
