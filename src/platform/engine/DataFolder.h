#pragma once
// Where the player's stores live: one folder, chosen once at start-up.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolder {
public:
  // `--data-dir DIR` when given; else $XDG_DATA_HOME/citydrive when XDG_DATA_HOME is an absolute
  // path; else $HOME/.local/share/citydrive. The folder is created when missing. On failure
  // logs an error and returns an empty path: the caller then keeps its stores in memory.
  static std::filesystem::path Resolve(const std::optional<std::string>& dataDirArg);
};

} // namespace engine
