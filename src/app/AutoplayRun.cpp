#include "app/AutoplayRun.h"

#include <ostream>

#include "app/Autoplay.h"
#include "app/MenuPath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

bool AutoplayRun::ParseMode(const std::string& text, Mode& mode) {
  if (text == "free") mode = Mode::Free;
  else if (text == "traffic") mode = Mode::Traffic;
  else if (text == "parking") mode = Mode::Parking;
  else return false;
  return true;
}

int AutoplayRun::Play(engine::Engine& engine, const std::string& plan, Mode mode, double seconds, std::ostream& out,
                      const FrameFn& frame) {
  if (!Autoplay::KnownPlan(plan)) {
    out << "autoplay: unknown plan \"" << plan << "\"\n";
    return 1;
  }
  // From the first scene through the menu, as a player goes: the menu stores the mode.
  if (engine.Scenes().Order().empty() || !engine.Scenes().Load(0)) {
    out << "autoplay: the first scene cannot be loaded\n";
    return 1;
  }
  MenuPath path(engine, out, mode);
  long long walked = 0; // frames
  while (path.Step() != MenuPath::Outcome::InGame) {
    if (walked > static_cast<long long>(kMenuSeconds * kFramesPerSecond)) {
      out << "autoplay: no way from the first scene into " << kScene << " after "
          << static_cast<double>(walked) / kFramesPerSecond << " s\n";
      return 1;
    }
    if (!frame()) return 1;
    ++walked;
  }
  // Two frames: the scene starts and the car is on the ground.
  for (int i = 0; i < 2; ++i)
    if (!frame()) return 1;

  Autoplay autoplay(engine, out);
  std::string why;
  if (!autoplay.Begin(plan, seconds, why)) {
    out << "autoplay: " << why << '\n';
    out << autoplay.Summary() << '\n';
    return 1;
  }
  // The limit counts frames played (1/60 s each), not game time: game time stands still while
  // the tank is empty or the game is paused, and a run must end whatever happens in it.
  const double limit = plan == "cruise" ? seconds + 5.0 : kMissionPlanSeconds;
  const auto frameLimit = static_cast<long long>(limit * kFramesPerSecond);
  Autoplay::Outcome outcome = Autoplay::Outcome::Playing;
  long long frames = 0;
  while (outcome == Autoplay::Outcome::Playing && frames < frameLimit) {
    if (!frame()) break;
    ++frames;
    outcome = autoplay.Step();
  }
  if (outcome == Autoplay::Outcome::Playing)
    out << "autoplay: the plan is not done after " << static_cast<double>(frames) / kFramesPerSecond << " s\n";
  autoplay.Stop();
  out << autoplay.Summary() << '\n';
  return outcome == Autoplay::Outcome::Done || outcome == Autoplay::Outcome::Won ? 0 : 1;
}
