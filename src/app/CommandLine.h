#pragma once
// The game's command line. Parse() never exits: it returns the options or a one-line error,
// and main() decides (exit code 2 for an unknown option or a bad value).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
  bool headless = false;
  bool help = false;
  std::optional<long long> frames;   // run this many frames, then exit
  std::optional<std::uint64_t> seed; // engine random seed
  std::optional<std::string> dataDir;
  std::optional<std::string> screenshot; // PNG of the frame after the run's last frame
  std::optional<std::string> script;     // play script to carry out instead of free frames
  std::optional<std::string> mode;       // free | traffic | parking: stored as the selected mode
  std::optional<std::string> autoplay;   // plan the built-in driver plays in the game scene
  std::optional<double> seconds;         // how long an autoplay cruise lasts (game seconds)
  std::optional<std::pair<int, int>> window; // window size WxH (screen units), remembered
  bool fullscreen = false;                   // full screen, remembered
  std::optional<int> renderScale;            // percent 50-100, or 0 for the automatic choice
  std::optional<int> quality;                // quality level 0-3, or -1 for the automatic choice

  // Error text when the arguments do not parse ("unknown option --x", "bad value for --frames").
  static CommandLine Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};
