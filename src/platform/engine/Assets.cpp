/*
 * Turns resource paths into files under one root folder and reads them as text or parsed JSON. The
 * root is worked out on first use and kept in a function-local static, which SetRoot overwrites
 * for later calls. A load runs from LoadJson through LoadText to Resolve, where the path checks
 * sit, so a new loader has to go through Resolve to get them. Failures come back as nullopt.
 */
#include "platform/engine/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path FindRoot() {
  // An empty variable counts as unset; a non-empty one wins without a check that the folder
  // exists.
  if (const char* env = std::getenv("CITYDRIVE_ASSETS"); env && *env) return fs::path(env);
  const fs::path exeDir = ExecutableDir();
  if (!exeDir.empty()) {
    // Installed (bin/ beside share/citydrive/assets), then the build tree (build/bin/ two
    // levels under the checkout's assets/), then a folder carried along with the binary.
    for (const fs::path& candidate : {exeDir / ".." / "share" / "citydrive" / "assets", exeDir / ".." / ".." / "assets",
                                      exeDir / "assets"}) {
      std::error_code ec;
      if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    }
  }
  return fs::path(CITYDRIVE_ASSET_DIR);
}

fs::path& RootStorage() {
  // FindRoot runs once, so changing the environment variable after the first use has no effect.
  static fs::path root = FindRoot();
  return root;
}

} // namespace

const fs::path& Assets::Root() { return RootStorage(); }
void Assets::SetRoot(const fs::path& root) { RootStorage() = root; }

std::optional<fs::path> Assets::Resolve(const std::string& resourcePath, const std::string& defaultExtension) {
  fs::path rel(resourcePath);
  bool unsafe = resourcePath.empty() || rel.is_absolute() || resourcePath.find('\0') != std::string::npos;
  // Whole path parts are compared: "scenes/../Game" is refused though it would stay inside, while
  // "a..b" passes.
  for (const auto& part : rel)
    if (part == "..") unsafe = true;
  if (unsafe) {
    Log::Error("asset path refused (outside assets): " + resourcePath);
    return std::nullopt;
  }
  // A name such as "Level.2" already has the extension ".2", so nothing is appended to it.
  if (!rel.has_extension()) rel += defaultExtension;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(Root(), ec);
  const fs::path file = fs::weakly_canonical(root / rel, ec);
  if (ec) return std::nullopt;
  // A symbolic link inside assets must not lead outside it either.
  auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  // Comparing part by part keeps /data/assets2 from matching the root /data/assets, as a plain
  // string prefix would.
  if (rootEnd != root.end()) {
    Log::Error("asset path refused (outside assets): " + resourcePath);
    return std::nullopt;
  }
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

bool Assets::Exists(const std::string& resourcePath) { return Resolve(resourcePath).has_value(); }

std::optional<std::string> Assets::LoadText(const std::string& resourcePath, const std::string& extension) {
  const auto file = Resolve(resourcePath, extension);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    Log::Error("asset cannot be read: " + resourcePath);
    return std::nullopt;
  }
  std::ostringstream ss;
  // An empty file gives an empty string, not nullopt; LoadJson then logs it as invalid JSON.
  ss << in.rdbuf();
  return ss.str();
}

std::optional<nlohmann::json> Assets::LoadJson(const std::string& resourcePath) {
  const auto text = LoadText(resourcePath);
  if (!text) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    Log::Error("asset is not valid JSON: " + resourcePath);
    return std::nullopt;
  }
  return j;
}

} // namespace engine
