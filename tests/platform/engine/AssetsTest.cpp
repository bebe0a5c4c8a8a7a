// Assets by resource path: found inside the assets folder, refused (with an error line) when the
// path would lead outside it, whatever the trick.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "support/TempAssets.h"
#include "support/TempDataFolder.h"

namespace {

TEST(Assets, LoadsByResourcePathAndRefusesPathsLeavingTheFolder) {
  testsupport::TempDataFolder folder;
  testsupport::TempAssets assets(folder.path());
  assets.Write("AudioPlayer.json", R"({"kind": "AudioPlayer"})");
  assets.Write("scenes/Game.json", R"({"objects": []})");
  assets.Write("broken.json", "{ not json");
  // A secret beside the assets folder, and a link inside it pointing there.
  std::ofstream(folder.path() / "secret.json") << R"({"password": 1})";
  std::filesystem::create_symlink(folder.path() / "secret.json", assets.path() / "link.json");

  EXPECT_TRUE(engine::Assets::LoadJson("AudioPlayer").has_value());
  EXPECT_TRUE(engine::Assets::LoadJson("scenes/Game").has_value());
  EXPECT_TRUE(engine::Assets::LoadJson("scenes/Game.json").has_value());
  EXPECT_FALSE(engine::Assets::LoadJson("Missing").has_value());

  engine::Log::Clear();
  EXPECT_FALSE(engine::Assets::LoadJson("broken").has_value());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "not valid JSON"));

  const std::vector<std::string> unsafe = {"../secret", "scenes/../../secret", (folder.path() / "secret").string(), "link", ""};
  for (const std::string& path : unsafe) {
    engine::Log::Clear();
    EXPECT_FALSE(engine::Assets::LoadJson(path).has_value()) << path;
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "asset path refused")) << path;
  }
}

} // namespace
