#pragma once
// One run of the game from the command line: data folder and stores, engine, first scene, and
// the frame loop until the run ends (frame budget spent, window closed, interrupted, or the
// script done).

#include "app/CommandLine.h"

class GameRun {
public:
  explicit GameRun(const CommandLine& commandLine) : cl_(commandLine) {}
  // Exit code: 0 for a normal end; 1 when the game could not start, a requested screenshot could
  // not be written, or a script command failed; 2 for a script that does not parse.
  int Run();

private:
  CommandLine cl_;
};
