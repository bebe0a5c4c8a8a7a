/*
 * Finds, parses and reads settings. The data folder is the one piece of shared state; Load works
 * from a copy of it, so the mutex is not held during file access. The typed readers touch only the
 * JSON handed to them.
 */
#include "platform/device/LocalConfig.h"

#include <fstream>
#include <mutex>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"

namespace device {
namespace {

// Read by worker threads of the stand-ins too, so it is locked.
std::mutex g_mutex;
std::filesystem::path g_folder;

} // namespace

void LocalConfig::SetDataFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(g_mutex);
  g_folder = folder;
}

std::filesystem::path LocalConfig::DataFolder() {
  std::lock_guard lock(g_mutex);
  return g_folder;
}

void LocalConfig::Reset() { SetDataFolder({}); }

std::optional<nlohmann::json> LocalConfig::Load(const std::string& name) {
  const std::filesystem::path folder = DataFolder();
  if (!folder.empty()) {
    const std::filesystem::path file = folder / (name + ".json");
    // With the error_code overload, a path that cannot be examined counts as absent instead of
    // throwing, and the lookup moves on to the assets.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      std::ifstream in(file, std::ios::binary);
      nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
      // A malformed file in the data folder still hides the one of that name in the assets: the
      // result is nothing, not the asset's settings.
      if (j.is_discarded()) {
        engine::Log::Error("settings file " + file.string() + " is not valid JSON; ignored");
        return std::nullopt;
      }
      return j;
    }
  }
  return engine::Assets::LoadJson(name);
}

bool LocalConfig::Bool(const nlohmann::json& j, const char* key, bool fallback) {
  // Indexing a const json by a missing key is undefined, so the contains check has to come first.
  if (!j.is_object() || !j.contains(key)) return fallback;
  if (j[key].is_boolean()) return j[key].get<bool>();
  engine::Log::Warning(std::string("setting ") + key + " should be true or false; default kept");
  return fallback;
}

double LocalConfig::Number(const nlohmann::json& j, const char* key, double fallback) {
  if (!j.is_object() || !j.contains(key)) return fallback;
  // Whole numbers pass too: 4 is read as 4.0. A null member counts as the wrong kind and warns.
  if (j[key].is_number()) return j[key].get<double>();
  engine::Log::Warning(std::string("setting ") + key + " should be a number; default kept");
  return fallback;
}

std::string LocalConfig::String(const nlohmann::json& j, const char* key, const std::string& fallback) {
  if (!j.is_object() || !j.contains(key)) return fallback;
  if (j[key].is_string()) return j[key].get<std::string>();
  engine::Log::Warning(std::string("setting ") + key + " should be text; default kept");
  return fallback;
}

} // namespace device
