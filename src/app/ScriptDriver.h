#pragma once
// The built-in driver as play scripts use it (`drive PLAN [SECONDS]`): it takes the car with a
// plan ("cruise", a mission kind, ...), drives it frame by frame as the game runs, and says when
// the plan is done or has failed. The game scene provides one; ScriptRunner::SetDriver hands it
// to the runner. Without one, `drive` fails with a clear line.

#include <string>

class ScriptDriver {
public:
  enum class Progress { Driving, Done, Failed };

  virtual ~ScriptDriver() = default;
  // Takes the car with `plan`; false, with the reason in `why`, for a plan it does not know or
  // cannot start now (no car in the scene, say).
  virtual bool Begin(const std::string& plan, std::string& why) = 0;
  // Asked after every frame while driving; on Failed, the reason is in `why`.
  virtual Progress Poll(std::string& why) = 0;
  // Gives the car back to the player (the time ran out, or the run is ending).
  virtual void Stop() = 0;
};
