#pragma once
// Settings files of the platform stand-ins (ad network, analytics, device profile), looked up by
// name: <data folder>/<name>.json first, so a player can change them without touching the game's
// files, else assets/<name>.json. The data folder also holds the stand-ins' own stores.
//
// The app sets the folder once at start-up (after the engine's systems are installed); tests set
// their temporary folder. Without one, the stores live in memory and only assets/ is read.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace device {

class LocalConfig {
public:
  static void SetDataFolder(const std::filesystem::path& folder);
  // Empty when none was set (stores then stay in memory).
  static std::filesystem::path DataFolder();
  // Back to no data folder (a fresh run).
  static void Reset();

  // The parsed file, or nothing when neither exists. A malformed file logs an error and counts as
  // missing, so a typo never takes the game down.
  static std::optional<nlohmann::json> Load(const std::string& name);

  // Typed reads of an optional member of a settings object: the fallback when the member is
  // missing, and a warning plus the fallback when it has the wrong kind.
  static bool Bool(const nlohmann::json& j, const char* key, bool fallback);
  static double Number(const nlohmann::json& j, const char* key, double fallback);
  static std::string String(const nlohmann::json& j, const char* key, const std::string& fallback);
};

} // namespace device
