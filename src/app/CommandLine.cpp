/*
 * Reads the argument list once from left to right into a CommandLine, then checks that the options
 * given go together. The first problem found is the one reported: a bad argument ends the pass
 * with error set and only the options before it filled in, so the caller has to look at error
 * before using the result. An option given twice keeps its last value. Optional fields stay unset
 * when their option is absent, which leaves the defaults to the caller.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace {

// Accepts the text only when all of it is one number that fits T. For "60x" from_chars stops at
// the x, so ptr differs from end and the text is refused; a number too large for T comes back as
// an error in ec. Leading blanks and a plus sign are refused too. After a false return, out may
// already hold the digits read, so callers must not use it.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

// Nothing ties this text to the code: the ranges for --render-scale and --quality are repeated in
// Parse, and the defaults for --seed and --seconds are applied in GameRun::Run, so a change to one
// has to be made in both places.
const char* CommandLine::Usage() {
  return "usage: citydrive [options]\n"
         "  --headless         run without a window or sound device\n"
         "  --frames N         run N frames (1/60 s each when headless), then exit\n"
         "  --seed S           seed of the game's random generator (default 1)\n"
         "  --data-dir DIR     where progress and settings are kept\n"
         "                     (default $XDG_DATA_HOME/citydrive or ~/.local/share/citydrive)\n"
         "  --screenshot FILE  after the run, draw one more frame and save it as a PNG\n"
         "                     (needs a window: SDL_VIDEODRIVER=offscreen works without a display)\n"
         "  --script FILE      play FILE from the first scene, one command a line, as a player\n"
         "                     would (see README.md, \"Scripted play\"); 1/60 s frames. Prints a\n"
         "                     line per command; exit code 0 all ok, 1 a command failed, 2 the\n"
         "                     script does not parse\n"
         "  --autoplay PLAN    load the game scene and let the built-in driver play PLAN as a\n"
         "                     player would: cruise, missions, or one mission kind (checkPoints,\n"
         "                     crossDistence, highJump, stunts, earnWithDrift, destruction, taxi,\n"
         "                     parking). One line per event, then a JSON summary; exit code 0\n"
         "                     carried out, 1 not\n"
         "  --mode MODE        with --autoplay: free (default), traffic or parking\n"
         "  --seconds T        with --autoplay cruise: game seconds to drive (default 60)\n"
         "  --window WxH       open a window of W by H (e.g. 1280x720); remembered, as is the\n"
         "                     size the window has when the game ends\n"
         "  --fullscreen       full screen (F11 or Alt+Enter switches); remembered\n"
         "  --render-scale S   draw the 3D picture at S % of the window (50 to 100) and scale it\n"
         "                     up, or auto: lowered while frames take longer than 1/30 s\n"
         "                     (the default); the interface is always full size. Remembered\n"
         "  --quality Q        graphics quality 0 (lowest) to 3 (every effect), or auto (chosen\n"
         "                     from the device's memory, the default); remembered\n"
         "  --help             show this text\n";
}

// --help does not end the pass, so a bad argument after it is still an error.
CommandLine CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  error.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the current option and moves i onto it, so the loop does not read
    // the value as an option of its own. Whatever follows is taken, even text starting with
    // dashes: "--data-dir --headless" names a folder. At the end of the list it sets error and
    // returns nothing, and each caller then returns at once.
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = std::string("missing value for ") + name;
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--frames") {
      auto v = value("--frames");
      if (!v) return cl;
      long long n = 0;
      if (!ParseNumber(*v, n) || n < 0) {
        error = "bad value for --frames: " + *v + " (a whole number of frames, 0 or more)";
        return cl;
      }
      cl.frames = n;
    } else if (a == "--seed") {
      auto v = value("--seed");
      if (!v) return cl;
      std::uint64_t s = 0;
      // No check for negatives is needed: from_chars takes a minus sign only for signed types, so
      // "-1" fails to parse here.
      if (!ParseNumber(*v, s)) {
        error = "bad value for --seed: " + *v + " (a whole number, 0 or more)";
        return cl;
      }
      cl.seed = s;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return cl;
      if (v->empty()) {
        error = "bad value for --data-dir: empty";
        return cl;
      }
      cl.dataDir = *v;
    } else if (a == "--screenshot") {
      auto v = value("--screenshot");
      if (!v) return cl;
      if (v->empty()) {
        error = "bad value for --screenshot: empty";
        return cl;
      }
      cl.screenshot = *v;
    } else if (a == "--script") {
      auto v = value("--script");
      if (!v) return cl;
      if (v->empty()) {
        error = "bad value for --script: empty";
        return cl;
      }
      cl.script = *v;
    } else if (a == "--mode") {
      auto v = value("--mode");
      if (!v) return cl;
      if (*v != "free" && *v != "traffic" && *v != "parking") {
        error = "bad value for --mode: " + *v + " (free, traffic or parking)";
        return cl;
      }
      cl.mode = *v;
    } else if (a == "--autoplay") {
      auto v = value("--autoplay");
      if (!v) return cl;
      if (v->empty()) {
        error = "bad value for --autoplay: empty";
        return cl;
      }
      cl.autoplay = *v;
    } else if (a == "--seconds") {
      auto v = value("--seconds");
      if (!v) return cl;
      char* end = nullptr;
      const double t = std::strtod(v->c_str(), &end);
      // strtod also reads "nan" and "inf". Writing the test as !(t > 0) refuses NaN, for which
      // every comparison is false, and the upper bound refuses infinity. The end pointer must
      // reach the end of the text, so "60s" is refused.
      if (v->empty() || end != v->c_str() + v->size() || !(t > 0) || t > 1e6) {
        error = "bad value for --seconds: " + *v + " (game seconds, more than 0)";
        return cl;
      }
      cl.seconds = t;
    } else if (a == "--window") {
      auto v = value("--window");
      if (!v) return cl;
      const auto x = v->find('x');
      int w = 0, h = 0;
      // The npos test has to come first, since the substr calls rely on x being a real position.
      // The split is at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
      // "720x2" for the height, which is no number.
      if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) ||
          w < 320 || h < 240 || w > 16384 || h > 16384) {
        error = "bad value for --window: " + *v + " (WxH, e.g. 1280x720, at least 320x240)";
        return cl;
      }
      cl.window = std::make_pair(w, h);
    } else if (a == "--fullscreen") {
      cl.fullscreen = true;
    } else if (a == "--render-scale") {
      auto v = value("--render-scale");
      if (!v) return cl;
      int percent = 0;
      // "auto" skips the number check and leaves percent at 0.
      if (*v != "auto" && (!ParseNumber(*v, percent) || percent < 50 || percent > 100)) {
        error = "bad value for --render-scale: " + *v + " (50 to 100, or auto)";
        return cl;
      }
      // 0 can stand for the automatic choice because no accepted percentage is below 50.
      cl.renderScale = *v == "auto" ? 0 : percent;
    } else if (a == "--quality") {
      auto v = value("--quality");
      if (!v) return cl;
      int level = 0;
      if (*v != "auto" && (!ParseNumber(*v, level) || level < 0 || level > 3)) {
        error = "bad value for --quality: " + *v + " (0 to 3, or auto)";
        return cl;
      }
      // Here 0 is a real level, the lowest, so the automatic choice is stored as -1.
      cl.quality = *v == "auto" ? -1 : level;
    } else {
      error = "unknown option " + a + " (see --help)";
      return cl;
    }
  }
  // These checks wait until every argument is read, so the order of the options does not matter.
  // Only the first conflict is reported. The optionals are tested for being given, not for their
  // value: "--frames 0" together with --script is still refused.
  if (cl.headless && cl.screenshot) error = "--screenshot needs a window: leave out --headless";
  else if (cl.headless && (cl.window || cl.fullscreen)) error = "--window and --fullscreen need a window: leave out --headless";
  else if (cl.script && cl.frames) error = "--frames and --script do not go together: the script says how long to play";
  else if (cl.autoplay && (cl.script || cl.frames)) error = "--autoplay plays by itself: leave out --script and --frames";
  else if (!cl.autoplay && (cl.mode || cl.seconds)) error = "--mode and --seconds go with --autoplay";
  return cl;
}
