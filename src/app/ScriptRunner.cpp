/*
 * Carries out parsed commands one after another against the running engine and writes their
 * results as lines of text. Run passes each command to Execute, which picks the method for its
 * kind; those that need game time advance it through RunFrames, where a stopped run is noticed. A
 * method returns false with its reason in why, and Run prints that as a FAIL line and ends the
 * script. Finding objects is left to ScriptTarget and checking taps to PlayerTap, so their
 * messages reach the output unchanged apart from escaped line breaks.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <ostream>
#include <system_error>

#include "app/PlayerTap.h"
#include "app/ScriptDriver.h"
#include "app/ScriptTarget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Control.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/Widget.h"
#include "progress/GlobalValue.h"

namespace {

using Kind = ScriptCommand::Kind;
using Op = ScriptCommand::Op;

// Rounds to the nearest frame, so a time under half a frame becomes 0 frames.
long long FramesFor(double seconds) { return std::llround(seconds / ScriptRunner::kFrame); }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// to_chars writes the shortest text that reads back as the same number, so 20.0 appears as "20"
// and 0.1 as "0.1".
std::string FormatDouble(double value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Output is one line per entry: line breaks inside a value are written as \n.
std::string OneLine(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    if (ch == '\n') out += "\\n";
    else if (ch == '\r') out += "\\r";
    else out.push_back(ch);
  }
  return out;
}

// Unlike the parser's version this also ignores blanks around the number, since the text may come
// from a label on screen.
std::optional<double> Number(const std::string& text) {
  std::string_view s = text;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  double v = 0.0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// UTF-8 characters in `s` (what one backspace each removes).
std::size_t CharacterCount(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "é" is the two bytes C3
  // A9 and counts as 1.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// The value `pref KEY` reads: the coin balance for "currency", else the stored preference.
std::optional<std::string> PrefValue(const std::string& key, std::string& why) {
  if (key == progress::GlobalValue::Coins) return std::to_string(progress::GlobalValue::TotalCoins());
  const std::optional<engine::PrefStore::Value> v = engine::Prefs::Store().Get(key);
  if (!v) {
    why = "no preference " + Quoted(key);
    return std::nullopt;
  }
  if (const int* i = std::get_if<int>(&*v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&*v)) return ScriptTarget::FormatNumber(*f);
  // std::get throws for anything but a string, so another type in Value would need its own branch
  // above.
  return std::get<std::string>(*v);
}

const char* LevelName(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Debug: return "[debug] ";
    case engine::LogLevel::Warning: return "[warning] ";
    case engine::LogLevel::Error: return "[error] ";
  }
  // Levels not named above are printed without a prefix.
  return "";
}

} // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, std::ostream& out)
    : engine_(engine), out_(out), frame_([this] {
        // The default frame advances the engine by one fixed step and never asks to stop.
        engine_.Step(kFrame);
        return true;
      }) {
  ui::UiInput::Of(engine_);
  input::Keyboard::Of(engine_);
}

// A single malformed line keeps the whole script from running, so no command acts before the
// errors are reported.
int ScriptRunner::Run(std::string_view script) {
  const ScriptParser::Result parsed = ScriptParser::Parse(script);
  if (!parsed.Ok()) return ReportParseErrors(parsed, out_);
  return Run(parsed.commands);
}

int ScriptRunner::ReportParseErrors(const ScriptParser::Result& parsed, std::ostream& out) {
  for (const ScriptParser::Error& e : parsed.errors) {
    if (e.line > 0)
      out << "FAIL " << e.line << ": " << OneLine(e.why) << '\n';
    else
      out << "FAIL: " << OneLine(e.why) << '\n';
  }
  out.flush();
  return kParseError;
}

// Stops at the first failing command, as later ones usually depend on the state it should have
// reached. Output is flushed after each command, so someone following the run sees how far it has
// come.
int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& c : commands) {
    std::vector<std::string> output;
    std::string why;
    bool ok = false;
    // An exception from game code ends the script as a normal failure with its line number instead
    // of ending the program.
    try {
      ok = Execute(c, output, why);
    } catch (const std::exception& e) {
      why = std::string("stopped by an internal error: ") + e.what();
    } catch (...) {
      why = "stopped by an internal error";
    }
    if (!ok) {
      out_ << "FAIL " << c.line << ": " << ScriptCommand::NameOf(c.kind) << ": " << OneLine(why) << std::endl;
      return kCommandFailed;
    }
    // Commands that produce no text answer "ok", so each successful command writes at least one
    // line.
    if (output.empty()) out_ << "ok\n";
    for (const std::string& line : output) out_ << OneLine(line) << '\n';
    out_.flush();
  }
  return kAllOk;
}

bool ScriptRunner::Execute(const ScriptCommand& c, std::vector<std::string>& output, std::string& why) {
  switch (c.kind) {
    case Kind::Wait: return RunFrames(FramesFor(c.seconds.value_or(0.0)), why);
    case Kind::Frames: return RunFrames(c.frames, why);
    case Kind::Until: return Until(c, why);
    case Kind::Click: return Click(c, why);
    case Kind::Slide: return Slide(c, why);
    case Kind::Type: return Type(c, why);
    case Kind::Key: return Key(c, why);
    case Kind::Touch: return Touch(c, why);
    case Kind::Drive: return Drive(c, why);
    case Kind::Print: return Print(c, output, why);
    case Kind::Pref: {
      std::optional<std::string> v = PrefValue(c.prefKey, why);
      if (v) output.push_back(std::move(*v));
      return v.has_value();
    }
    case Kind::Log: Log(output); return true;
    case Kind::Expect: return Expect(c, why);
  }
  why = "unknown command";
  return false;
}

// Runs count frames, or none for 0. A false from frame_ means the run is over, and callers must
// pass that failure on.
bool ScriptRunner::RunFrames(long long count, std::string& why) {
  for (long long i = 0; i < count; ++i) {
    if (!frame_()) {
      why = "the run was stopped (window closed or interrupted)";
      return false;
    }
  }
  return true;
}

// Tests the condition before running a frame, so one that already holds costs no time and a
// timeout of 0 is a single check. With a limit of 2 frames it checks three times, at n = 0, 1 and
// 2.
bool ScriptRunner::Until(const ScriptCommand& c, std::string& why) {
  const double seconds = c.seconds.value_or(kDefaultUntilSeconds);
  const long long limit = FramesFor(seconds);
  const bool wantShown = c.wantShown.value_or(true);
  for (long long n = 0;; ++n) {
    const std::optional<bool> shown = ScriptTarget::IsShown(engine_, c.path, why);
    // No answer at all about the path fails at once instead of using up the timeout.
    if (!shown) return false;
    // Waiting for an object to show waits for its scene to have started too, so the next
    // command finds the scene behind it ready (the car spawned, the texts filled).
    if (*shown == wantShown && (!wantShown || ScriptTarget::StartedUp(*ScriptTarget::Shown(engine_, c.path, why))))
      return true;
    if (n >= limit) {
      if (wantShown)
        ScriptTarget::Shown(engine_, c.path, why); // says whether it is hidden or missing
      else
        why = Quoted(c.path) + " is still shown";
      why += " after " + FormatDouble(seconds) + " s";
      return false;
    }
    if (!RunFrames(1, why)) return false;
  }
}

// The frame after the tap lets the game react before the next command looks at it.
bool ScriptRunner::Click(const ScriptCommand& c, std::string& why) {
  return PlayerTap::Tap(engine_, c.path, why) && RunFrames(1, why);
}

bool ScriptRunner::Slide(const ScriptCommand& c, std::string& why) {
  engine::Object* o = ScriptTarget::Shown(engine_, c.path, why);
  if (!o) return false;
  ui::Slider* slider = o->GetComponent<ui::Slider>();
  if (!slider) {
    why = Quoted(c.path) + " is not a slider";
    return false;
  }
  if (!slider->IsInteractive()) {
    why = Quoted(c.path) + " is not interactable";
    return false;
  }
  // A slider may run backwards, with minValue above maxValue, so the bounds are sorted for the
  // range check.
  const double lo = std::min(slider->minValue, slider->maxValue);
  const double hi = std::max(slider->minValue, slider->maxValue);
  if (c.value < lo || c.value > hi) {
    why = FormatDouble(c.value) + " is outside the range of " + Quoted(c.path) + " (" + ScriptTarget::FormatNumber(slider->minValue) +
          " to " + ScriptTarget::FormatNumber(slider->maxValue) + ")";
    return false;
  }
  const ui::Widget* track = slider->Graphic();
  if (!track) {
    why = Quoted(c.path) + " has no track to drag along";
    return false;
  }
  // Where a finger would let go for this value: the drag must be able to reach the slider there.
  const ui::Rect r = track->ScreenRect();
  // The sign is kept so that backwards sliders work: from 10 to 0, the value 4 gives -6 / -10 =
  // 0.6 of the way along. A range of 0 would divide by zero and is taken as the start.
  const double range = static_cast<double>(slider->maxValue) - slider->minValue;
  const double fraction = range == 0.0 ? 0.0 : (c.value - slider->minValue) / range;
  // Stays half a pixel inside the right edge: on a track from 100 to 300 the maximum lands on
  // 299.5. The inner max keeps the upper bound of clamp from dropping below the lower one on a
  // very narrow track.
  const float x = std::clamp(r.min.x + static_cast<float>(fraction) * r.Width(), r.min.x, std::max(r.min.x, r.max.x - 0.5f));
  if (!PlayerTap::Reaches(engine_, *o, glm::vec2(x, r.Center().y), why)) return false;
  // The point only proves that a finger could get there; the value is set directly, so it is not
  // rounded to whole pixels.
  slider->SetValue(static_cast<float>(c.value));
  return RunFrames(1, why);
}

bool ScriptRunner::Type(const ScriptCommand& c, std::string& why) {
  engine::Object* o = ScriptTarget::Shown(engine_, c.path, why);
  if (!o) return false;
  const ui::InputField* field = o->GetComponent<ui::InputField>();
  if (!field) {
    why = Quoted(c.path) + " is not an input field";
    return false;
  }
  if (!field->IsInteractive()) {
    why = Quoted(c.path) + " is not interactable";
    return false;
  }
  const ui::Widget* graphic = field->Graphic();
  if (!graphic) {
    why = Quoted(c.path) + " has no widget to tap";
    return false;
  }
  const glm::vec2 point = graphic->ScreenRect().Center();
  if (!PlayerTap::Reaches(engine_, *o, point, why)) return false;
  // As a player does it: tap the field, clear what it holds, type, press Enter.
  ui::UiInput& input = ui::UiInput::Of(engine_);
  input.Tap(point);
  // The length is taken once, after the tap and before the first backspace shortens the text.
  for (std::size_t n = CharacterCount(field->GetText()); n > 0; --n) input.Backspace();
  if (!c.text.empty()) input.TypeText(c.text);
  input.Submit();
  input.Leave();
  return RunFrames(1, why);
}

bool ScriptRunner::Key(const ScriptCommand& c, std::string& why) {
  input::Keyboard& keyboard = input::Keyboard::Of(engine_);
  keyboard.KeyDown(c.key);
  // At least one frame runs with the key down, otherwise a tap without a time would be released
  // before the game could see it.
  const bool ran = RunFrames(std::max(1LL, FramesFor(c.seconds.value_or(0.0))), why);
  // Let go; the game sees the key come up as the next frame begins.
  keyboard.KeyUp(c.key);
  // The result is kept until here so that the key is released even when the run was stopped.
  return ran;
}

// Taps a bare point on the screen: unlike click it names no object, so it does not check what lies
// there.
bool ScriptRunner::Touch(const ScriptCommand& c, std::string& why) {
  const glm::vec2 point(static_cast<float>(c.x), static_cast<float>(c.y));
  const glm::vec2 screen = ui::UiScreen::SizeOf(engine_);
  if (!ui::Rect{glm::vec2(0.0f), screen}.Contains(point)) {
    why = PlayerTap::FormatPoint(point) + " is off the " + ScriptTarget::FormatNumber(screen.x) + " x " + ScriptTarget::FormatNumber(screen.y) +
          " screen";
    return false;
  }
  ui::UiInput& input = ui::UiInput::Of(engine_);
  input.Tap(point);
  input.Leave();
  return RunFrames(1, why);
}

// Runs a frame and then polls, up to the limit. A driver must have let go of the car itself when
// it reports Done or Failed; Stop is called here only when the run is stopped or the time is up.
bool ScriptRunner::Drive(const ScriptCommand& c, std::string& why) {
  if (!driver_) {
    why = "no built-in driver in this build";
    return false;
  }
  if (!driver_->Begin(c.text, why)) {
    // Keeps the FAIL line useful when a driver refuses a plan without giving a reason.
    if (why.empty()) why = "the driver cannot take the plan " + Quoted(c.text);
    return false;
  }
  const double seconds = c.seconds.value_or(kDefaultDriveSeconds);
  const long long limit = FramesFor(seconds);
  for (long long n = 0; n < limit; ++n) {
    if (!RunFrames(1, why)) {
      driver_->Stop();
      return false;
    }
    std::string reason;
    switch (driver_->Poll(reason)) {
      case ScriptDriver::Progress::Driving: break;
      case ScriptDriver::Progress::Done: return true;
      case ScriptDriver::Progress::Failed:
        why = Quoted(c.text) + " failed" + (reason.empty() ? std::string() : ": " + reason);
        return false;
    }
  }
  driver_->Stop();
  // Given a time, driving for that long is the point (cruise 20); without one, the plan had
  // to finish.
  if (c.seconds) return true;
  // So "drive cruise 20" succeeds after 20 seconds, while a plan without a time fails if it is
  // still going at the default limit.
  why = Quoted(c.text) + " is not done after " + FormatDouble(seconds) + " s";
  return false;
}

// One shown match is described even if hidden ones share the path. With only hidden matches the
// answer is "hidden", which is a result and not a failure.
bool ScriptRunner::Print(const ScriptCommand& c, std::vector<std::string>& output, std::string& why) {
  const ScriptTarget::Matches m = ScriptTarget::Find(engine_, c.path);
  if (m.shown.size() == 1) {
    output.push_back(ScriptTarget::Describe(*m.shown.front()));
    return true;
  }
  if (m.shown.empty() && !m.hidden.empty()) {
    output.push_back("hidden");
    return true;
  }
  ScriptTarget::Shown(engine_, c.path, why); // ambiguous, or missing
  return false;
}

bool ScriptRunner::Expect(const ScriptCommand& c, std::string& why) {
  // Checks the present state without running a frame; waiting for a change is the job of until.
  if (c.wantShown) {
    const std::optional<bool> shown = ScriptTarget::IsShown(engine_, c.path, why);
    if (!shown) return false;
    if (*shown == *c.wantShown) return true;
    if (*c.wantShown)
      ScriptTarget::Shown(engine_, c.path, why);
    else
      why = Quoted(c.path) + " is shown";
    return false;
  }
  std::string actual;
  std::string subject;
  if (c.onPref) {
    std::optional<std::string> v = PrefValue(c.prefKey, why);
    if (!v) return false;
    actual = std::move(*v);
    subject = "pref " + Quoted(c.prefKey);
  } else {
    const engine::Object* o = ScriptTarget::Shown(engine_, c.path, why);
    if (!o) return false;
    actual = ScriptTarget::Value(*o);
    subject = Quoted(c.path);
  }
  if (Compare(actual, c.op, c.text)) return true;
  // Reads, for example: "score" is "3", expected == "4".
  why = subject + " is " + Quoted(actual) + ", expected " + std::string(ScriptCommand::NameOf(c.op)) + " " + Quoted(c.text);
  return false;
}

void ScriptRunner::Log(std::vector<std::string>& output) {
  // The lines are copied before the log is cleared, so each log command prints only what was added
  // since the last one.
  const std::vector<engine::LogLine> lines = engine::Log::Lines();
  engine::Log::Clear();
  for (const engine::LogLine& l : lines) output.push_back(LevelName(l.level) + l.text);
  // Also keeps the output from being empty, for which Run would print "ok".
  if (output.empty()) output.push_back("[no new log lines]");
}

bool ScriptRunner::Compare(const std::string& actual, Op op, const std::string& expected) {
  // Always a text search, even between numbers: "120" contains "2". An empty expected text is
  // found in everything.
  if (op == Op::Contains) return actual.find(expected) != std::string::npos;
  const std::optional<double> a = Number(actual);
  // Numbers are compared as such only if both sides are numbers; otherwise both are compared as
  // text. So "10" is greater than "9", and "1.0" equals "1", though neither holds for the texts.
  const std::optional<double> b = Number(expected);
  int order = 0;
  if (a && b)
    order = *a < *b ? -1 : (*a > *b ? 1 : 0);
  else
    order = actual.compare(expected) < 0 ? -1 : (actual.compare(expected) > 0 ? 1 : 0);
  switch (op) {
    case Op::Equal: return order == 0;
    case Op::NotEqual: return order != 0;
    case Op::Less: return order < 0;
    case Op::LessEqual: return order <= 0;
    case Op::Greater: return order > 0;
    case Op::GreaterEqual: return order >= 0;
    case Op::Contains: break;
  }
  return false;
}
