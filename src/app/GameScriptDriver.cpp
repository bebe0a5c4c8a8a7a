/*
 * Runs one Autoplay plan at a time and turns its outcomes into the script's driving, done or
 * failed. Begin replaces a run still in progress, and each Poll advances the current one by a
 * step. When a plan ends the autoplay is dropped, so a further Poll fails with "not driving" until
 * the next Begin.
 */
#include "app/GameScriptDriver.h"

#include "app/Autoplay.h"

namespace {
// Cruise under a script lasts as long as the script's drive command lets it.
constexpr double kEndlessCruise = 1e9;
} // namespace

GameScriptDriver::GameScriptDriver(engine::Engine& engine) : engine_(engine) {}

GameScriptDriver::~GameScriptDriver() { Stop(); }

bool GameScriptDriver::Begin(const std::string& plan, std::string& why) {
  Stop();
  events_.str("");
  autoplay_ = std::make_unique<Autoplay>(engine_, events_);
  if (autoplay_->Begin(plan, kEndlessCruise, why)) return true;
  autoplay_.reset();
  return false;
}

ScriptDriver::Progress GameScriptDriver::Poll(std::string& why) {
  if (!autoplay_) {
    why = "not driving";
    return Progress::Failed;
  }
  switch (autoplay_->Step()) {
  case Autoplay::Outcome::Playing: return Progress::Driving;
  case Autoplay::Outcome::Done:
  case Autoplay::Outcome::Won: Stop(); return Progress::Done;
  case Autoplay::Outcome::Lost: break;
  }
  // Quotes the last event line without its newlines: for "a\nb\n", end is 2, the newline before it
  // is at 1, and why becomes "b".
  const std::string lines = events_.str();
  const std::size_t end = lines.find_last_not_of('\n');
  const std::size_t start = end == std::string::npos ? std::string::npos : lines.rfind('\n', end);
  why = end == std::string::npos ? "the plan was not carried out"
                                 : lines.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
  Stop();
  return Progress::Failed;
}

void GameScriptDriver::Stop() {
  if (autoplay_) autoplay_->Stop();
  autoplay_.reset();
}
