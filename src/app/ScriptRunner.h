#pragma once
// Plays a parsed script on a running game, the way a player would: every command acts through
// the UI input (taps at a widget's centre, hit-tested like a real tap; text typed into the
// focused field), the keyboard, or the built-in driver, and reads only what is on screen, in
// the preference store and in the log. Frames are 1/60 s of play each.
//
// Output: one line per command (`ok`, the printed value, or `FAIL <line>: <why>`); the run
// stops at the first failure. A script can never bring the game down: anything thrown while a
// command runs is caught and reported as that command's failure.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/ScriptCommand.h"
#include "app/ScriptParser.h"

namespace engine {
class Engine;
class Object;
} // namespace engine

class ScriptDriver;

class ScriptRunner {
public:
  static constexpr double kFrame = 1.0 / 60.0;
  // until's timeout when the script gives none.
  static constexpr double kDefaultUntilSeconds = 30.0;
  // How long drive lets a plan run when the script gives no SECONDS.
  static constexpr double kDefaultDriveSeconds = 600.0;

  // Exit codes of a script run.
  static constexpr int kAllOk = 0;
  static constexpr int kCommandFailed = 1;
  static constexpr int kParseError = 2;

  // Runs one frame of play; false when the run must end (the window closed, Ctrl+C).
  using FrameFn = std::function<bool()>;

  // Adds the UI input and keyboard systems if the engine has none yet (between frames).
  ScriptRunner(engine::Engine& engine, std::ostream& out);

  // How a frame is run; by default the engine steps 1/60 s.
  void SetFrame(FrameFn frame) { frame_ = std::move(frame); }
  // The built-in driver for `drive`; null (the default): drive fails.
  void SetDriver(ScriptDriver* driver) { driver_ = driver; }

  // Carries out the commands in order, printing a line for each. Exit code kAllOk or
  // kCommandFailed.
  int Run(const std::vector<ScriptCommand>& commands);
  // Parses and runs; a script that does not parse runs nothing and gives kParseError.
  int Run(std::string_view script);

  // Prints `FAIL <line>: <why>` for every error of a parse; returns kParseError.
  static int ReportParseErrors(const ScriptParser::Result& parsed, std::ostream& out);
  // Compares `actual` with `expected`: as numbers when both read as numbers, else as text
  // (`~`: actual contains expected).
  static bool Compare(const std::string& actual, ScriptCommand::Op op, const std::string& expected);

private:
  // Each returns false with the reason in `why`; `output` is the line to print when it is not
  // plain "ok".
  bool Execute(const ScriptCommand& c, std::vector<std::string>& output, std::string& why);
  bool RunFrames(long long count, std::string& why);
  bool Until(const ScriptCommand& c, std::string& why);
  bool Click(const ScriptCommand& c, std::string& why);
  bool Slide(const ScriptCommand& c, std::string& why);
  bool Type(const ScriptCommand& c, std::string& why);
  bool Key(const ScriptCommand& c, std::string& why);
  bool Touch(const ScriptCommand& c, std::string& why);
  bool Drive(const ScriptCommand& c, std::string& why);
  bool Print(const ScriptCommand& c, std::vector<std::string>& output, std::string& why);
  bool Expect(const ScriptCommand& c, std::string& why);
  void Log(std::vector<std::string>& output);

  engine::Engine& engine_;
  std::ostream& out_;
  FrameFn frame_;
  ScriptDriver* driver_ = nullptr;
};
