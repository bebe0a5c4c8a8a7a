#pragma once
// One line of a play script, parsed: what to do and with what. ScriptParser makes these;
// ScriptRunner carries them out. README.md ("Scripted play") describes the language.

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/Keyboard.h"

class ScriptCommand {
public:
  enum class Kind { Wait, Frames, Until, Click, Slide, Type, Key, Touch, Drive, Print, Pref, Log, Expect };
  // expect's comparisons; Contains is `~`.
  enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

  Kind kind = Kind::Log;
  int line = 0; // 1-based line of the script

  // PATH of until, click, slide, type, print and expect on an object.
  std::string path;
  // KEY of pref and expect pref.
  std::string prefKey;
  bool onPref = false; // expect pref KEY OP VALUE
  // TEXT of type, VALUE of expect, PLAN of drive.
  std::string text;
  // until and expect PATH shown|hidden: true for shown. Unset for expect with a comparison.
  std::optional<bool> wantShown;
  Op op = Op::Equal;

  // SECONDS of wait; TIMEOUT of until; how long key holds; drive's time limit. Unset: default.
  std::optional<double> seconds;
  long long frames = 0;   // frames N
  double value = 0.0;     // slide VALUE
  double x = 0.0, y = 0.0; // touch X Y, screen pixels
  input::Key key = input::Key::Space;

  static std::string_view NameOf(Kind kind);
  static std::optional<Kind> KindFromName(std::string_view name);
  static std::string_view NameOf(Op op);
  static std::optional<Op> OpFromName(std::string_view name);
};
