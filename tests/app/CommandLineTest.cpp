// The command line: what parses, what is refused, and the run it starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "support/SqliteFile.h"
#include "support/TempDataFolder.h"

namespace {

TEST(CommandLine, ParsesOptionsAndRefusesBadOnes) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } cases[] = {
      {{}, true},
      {{"--headless", "--frames", "30", "--seed", "7", "--data-dir", "/tmp/x"}, true},
      {{"--help"}, true},
      {{"--frames"}, false},
      {{"--frames", "-1"}, false},
      {{"--frames", "ten"}, false},
      {{"--frames", "10x"}, false},
      {{"--seed", "-3"}, false},
      {{"--data-dir", ""}, false},
      {{"--fly"}, false},
      {{"headless"}, false},
  };
  for (const Case& c : cases) {
    std::string error;
    const CommandLine cl = CommandLine::Parse(c.args, error);
    EXPECT_EQ(error.empty(), c.ok) << ::testing::PrintToString(c.args) << " -> " << error;
    if (c.ok && c.args.size() > 2) {
      EXPECT_TRUE(cl.headless);
      EXPECT_EQ(cl.frames, 30);
      EXPECT_EQ(cl.seed, 7u);
      EXPECT_EQ(cl.dataDir, "/tmp/x");
    }
  }
}

int RunBinary(const std::string& args) {
  const std::string cmd = std::string(CITYDRIVE_BIN) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, BinaryExitCodes) {
  testsupport::TempDataFolder d;
  EXPECT_EQ(RunBinary("--help"), 0);
  EXPECT_EQ(RunBinary("--bogus"), 2);
  EXPECT_EQ(RunBinary("--frames nope"), 2);
  EXPECT_EQ(RunBinary("--headless --frames 30 --data-dir '" + d.path().string() + "'"), 0);
  testsupport::SqliteFile db(d.path() / "prefs.db");
  EXPECT_EQ(db.Scalar("select value from prefs where key = 'FirstRun'"), "1");
  EXPECT_EQ(db.Scalar("select count(*) from prefs where key in ('GlobalVolume', 'GlobalMusicVolume', 'GlobalSoundVolume') and type = 'float'"), "3");
}

TEST(GameRun, HeadlessRunSeedsVolumesFromTheSoundTableAndKeepsThePlayersLater) {
  testsupport::TempDataFolder d;
  std::string error;
  const CommandLine cl = CommandLine::Parse({"--headless", "--frames", "30", "--data-dir", d.path().string()}, error);
  ASSERT_TRUE(error.empty());
  ASSERT_EQ(GameRun(cl).Run(), 0);
  {
    testsupport::SqliteFile db(d.path() / "prefs.db");
    EXPECT_EQ(db.Scalar("select value from prefs where key = 'GlobalMusicVolume'"), "0.800000011920929");
    // The player turns the music down between runs...
    EXPECT_TRUE(db.Exec("update prefs set value = 0.25 where key = 'GlobalMusicVolume'"));
  }
  ASSERT_EQ(GameRun(cl).Run(), 0);
  testsupport::SqliteFile db(d.path() / "prefs.db");
  // ...and the next run keeps it.
  EXPECT_EQ(db.Scalar("select value from prefs where key = 'GlobalMusicVolume'"), "0.25");
}

} // namespace
