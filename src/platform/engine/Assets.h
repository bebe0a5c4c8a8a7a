#pragma once
// Content loaded by resource path from the assets folder: "AudioPlayer" is assets/AudioPlayer.json,
// "scenes/Game" is assets/scenes/Game.json. A path that would leave the assets folder (absolute,
// "..", a symbolic link pointing outside) is refused with an error line.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Assets {
public:
  // The assets folder: $CITYDRIVE_ASSETS, else the first that exists of
  // <prefix>/share/citydrive/assets (installed), build/bin/../../assets (a build tree) and
  // assets/ beside the executable, else the folder compiled in.
  static const std::filesystem::path& Root();
  static void SetRoot(const std::filesystem::path& root);

  // The file for a resource path (".json" is added when the path has no extension), or nothing
  // when the path is unsafe (logged) or the file is missing (silent: callers decide).
  static std::optional<std::filesystem::path> Resolve(const std::string& resourcePath,
                                                      const std::string& defaultExtension = ".json");
  static bool Exists(const std::string& resourcePath);
  // Parsed JSON; nothing when missing, unsafe or malformed (malformed is logged).
  static std::optional<nlohmann::json> LoadJson(const std::string& resourcePath);
  static std::optional<std::string> LoadText(const std::string& resourcePath, const std::string& extension = ".json");
};

} // namespace engine
