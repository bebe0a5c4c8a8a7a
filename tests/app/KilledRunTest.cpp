// A game killed without warning (SIGKILL: what a phone does to a game in the background) keeps
// the distance it was driven: the stored total follows the drive while it goes on. Two headless
// runs play the same script from the first scene with the same seed: one ends on its own after
// 30 s of driving, the other is killed as soon as it has driven them.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/SqliteFile.h"
#include "support/TempDataFolder.h"

extern char** environ;

namespace {

constexpr const char* kDrive =
    "click btnAccept\n"
    "until btnPlayFree shown 15\n"
    "click btnPlayFree\n"
    "until btnPause shown 15\n"
    "wait 1\n"
    "drive cruise 30\n";
constexpr int kDriveLine = 6; // the script's output line that says the 30 s are driven

double StoredKm(const std::filesystem::path& dir) {
  testsupport::SqliteFile db(dir / "prefs.db");
  const std::string v = db.Scalar("select value from prefs where key = 'DistenceCovered'");
  return v.empty() ? 0.0 : std::stod(v);
}

// Plays `script` in `dir`; with `killAfterLine`, sends SIGKILL once that many output lines have
// come (the run is then still going). Returns the output.
std::string Play(const std::filesystem::path& dir, const std::string& script, int killAfterLine, int& status) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir.string() + ".script";
  std::ofstream(file) << script;
  const std::string bin = CITYDRIVE_BIN, data = dir.string(), path = file.string();
  std::string a[] = {bin, "--headless", "--data-dir", data, "--seed", "1", "--script", path};
  char* argv[] = {a[0].data(), a[1].data(), a[2].data(), a[3].data(), a[4].data(), a[5].data(), a[6].data(), a[7].data(), nullptr};
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, (dir.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  if (spawned == 0) {
    FILE* in = fdopen(out[0], "r");
    int lines = 0;
    char buf[512];
    while (std::fgets(buf, sizeof buf, in)) {
      text += buf;
      if (++lines == killAfterLine) kill(pid, SIGKILL);
    }
    std::fclose(in);
    waitpid(pid, &status, 0);
  } else {
    close(out[0]);
  }
  return text;
}

TEST(KilledRun, KeepsTheDistanceDrivenUpToAFewSecondsBeforeTheKill) {
  testsupport::TempDataFolder d;
  int status = 0;
  const std::string ended = Play(d.path() / "ended", kDrive, 0, status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << ended;
  const double driven = StoredKm(d.path() / "ended"); // written when the run ended
  ASSERT_GT(driven, 0.1) << "the cruise should cover ground";

  // After the drive the handbrake is held, so the car covers only its stopping distance however
  // late the kill lands (a machine under load reads the line late while the game plays on).
  const std::string killed = Play(d.path() / "killed", std::string(kDrive) + "key Space 600\n", kDriveLine, status);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << killed;
  EXPECT_EQ(killed.find("FAIL"), std::string::npos) << killed;
  const double kept = StoredKm(d.path() / "killed");
  // At most 5 s of the 30 s drive are lost; the car stops a little further on.
  EXPECT_GE(kept, driven * (1.0 - 5.0 / 30.0)) << "driven " << driven << " km, kept " << kept << " km";
  EXPECT_LE(kept, driven + 0.05) << "driven " << driven << " km, kept " << kept << " km";
}

} // namespace
