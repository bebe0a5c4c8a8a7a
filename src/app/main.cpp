// citydrive: the game's entry point. Parses the command line, opens the data folder and its
// stores, sets up the engine and runs the first scene of the scene order.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "platform/device/ProcessMemory.h"

int main(int argc, char** argv) {
  device::ProcessMemory::ReturnLargeBlocksWhenFreed(); // a long drive's heap stays its size
  device::ProcessMemory::ShareFewHeaps();              // threads keep no heaps of their own
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const CommandLine cl = CommandLine::Parse(args, error);
  if (!error.empty()) {
    std::fprintf(stderr, "citydrive: %s\n", error.c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(CommandLine::Usage(), stdout);
    return 0;
  }
  return GameRun(cl).Run();
}
