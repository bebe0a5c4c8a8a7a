// The game binary against what can go wrong around it: a second copy on the same data folder,
// and a first scene whose file is damaged. Real processes, real files.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "support/TempDataFolder.h"
#include "support/WaitFor.h"

extern char** environ;

namespace {

struct GameExit {
  int exit = -1;
  std::string err;
};

// Runs the game to its end; stderr is kept.
GameExit RunGame(const std::string& args, const std::filesystem::path& errFile) {
  const std::string cmd = std::string(CITYDRIVE_BIN) + " --headless " + args + " >/dev/null 2>" + errFile.string();
  GameExit r;
  const int status = std::system(cmd.c_str());
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

} // namespace

TEST(GameRunFolder, ASecondCopyOnOneDataFolderSaysSoAndExits) {
  testsupport::TempDataFolder d;
  const std::string dir = d.path().string();
  // The first copy plays for long enough (it is stopped below).
  const std::string bin = CITYDRIVE_BIN;
  std::vector<std::string> args = {bin, "--headless", "--data-dir", dir, "--frames", "100000000"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, (d.path() / "first.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, bin.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // A test that gives up leaves no game running.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid <= 0) return;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaper{first};
  // The store is opened after the folder is locked (and the stop signal is handled before
  // either): once the file is there, the first copy holds the folder and a polite kill ends it
  // the normal way, whenever it comes.
  ASSERT_TRUE(testsupport::WaitFor([&] { return std::filesystem::exists(d.path() / "prefs.db"); }));

  const GameExit second = RunGame("--data-dir " + dir + " --frames 10", d.path() / "second.err");
  EXPECT_EQ(second.exit, 1);
  EXPECT_EQ(second.err, "citydrive: another copy of the game is using the data folder " + dir + "; close it first\n");

  // Stopped politely (it then saves and exits normally).
  kill(first, SIGTERM);
  int status = 0;
  ASSERT_TRUE(testsupport::WaitFor([&] { return waitpid(first, &status, WNOHANG) == first; }))
      << "the first copy did not stop";
  reaper.pid = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Once the first copy is gone, the folder is free again.
  EXPECT_EQ(RunGame("--data-dir " + dir + " --frames 10", d.path() / "third.err").exit, 0);
}

TEST(GameRunFolder, ADamagedFirstSceneIsAnErrorWithANonZeroExit) {
  testsupport::TempDataFolder d;
  const std::filesystem::path assets = d.path() / "assets";
  std::filesystem::copy(engine::Assets::Root(), assets, std::filesystem::copy_options::recursive);
  const nlohmann::json order = nlohmann::json::parse(std::ifstream(assets / "scenes" / "SceneOrder.json"));
  const std::string first = order["scenes"][0];
  for (const std::string damage : {"{\"objects\": [", "[]", ""}) {
    SCOPED_TRACE(damage);
    std::ofstream(assets / "scenes" / (first + ".json"), std::ios::trunc) << damage;
    setenv("CITYDRIVE_ASSETS", assets.c_str(), 1);
    const GameExit r = RunGame("--data-dir " + (d.path() / "data").string() + " --frames 10", d.path() / "err");
    unsetenv("CITYDRIVE_ASSETS");
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("scene " + first + " cannot be loaded"), std::string::npos) << r.err;
  }
}
