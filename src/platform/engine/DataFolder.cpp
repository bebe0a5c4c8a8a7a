#include "platform/engine/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/engine/Log.h"

namespace engine {
namespace {

constexpr const char* kFolderName = "citydrive";

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// The folder the player did not choose, or nothing when neither variable helps.
std::optional<std::filesystem::path> DefaultFolder() {
  // Relative values of XDG_DATA_HOME are invalid and ignored, as the base-directory rules say.
  if (auto xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
    return std::filesystem::path(*xdg) / kFolderName;
  if (auto home = Env("HOME")) return std::filesystem::path(*home) / ".local" / "share" / kFolderName;
  return std::nullopt;
}

} // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::string>& dataDirArg) {
  std::filesystem::path folder;
  if (dataDirArg) {
    // An empty --data-dir is a mistake, not a request for the default: writing the player's
    // progress somewhere they did not ask for would be worse than keeping it in memory.
    if (dataDirArg->empty()) {
      Log::Error("Data folder: --data-dir is empty; progress is kept in memory only");
      return {};
    }
    folder = *dataDirArg;
  } else if (auto fallback = DefaultFolder()) {
    folder = *fallback;
  } else {
    Log::Error("Data folder: neither XDG_DATA_HOME nor HOME is set; progress is kept in memory only");
    return {};
  }

  std::error_code error;
  // Absolute, so a later change of working directory cannot move the stores.
  folder = std::filesystem::absolute(folder, error);
  if (!error) std::filesystem::create_directories(folder, error);
  if (!error && !std::filesystem::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    Log::Error("Data folder " + folder.string() + " cannot be used (" + error.message() +
               "); progress is kept in memory only");
    return {};
  }
  return folder;
}

} // namespace engine
