#pragma once
// The script runner's built-in driver in the game scene: `drive PLAN [SECONDS]` hands the plan
// to Autoplay (cruise goes on until the script's time is up; a mission kind is done once won
// and continued, and fails when lost).

#include <memory>
#include <sstream>

#include "app/ScriptDriver.h"

namespace engine {
class Engine;
}
class Autoplay;

class GameScriptDriver : public ScriptDriver {
public:
  explicit GameScriptDriver(engine::Engine& engine);
  ~GameScriptDriver() override;

  bool Begin(const std::string& plan, std::string& why) override;
  Progress Poll(std::string& why) override;
  void Stop() override;

private:
  engine::Engine& engine_;
  std::ostringstream events_; // the autoplay's event lines; a failure quotes the last one
  std::unique_ptr<Autoplay> autoplay_;
};
