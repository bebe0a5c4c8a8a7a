// --script on the command line, and a scripted run of the game from its first scene.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "support/SqliteFile.h"
#include "support/TempDataFolder.h"

namespace {

TEST(ScriptCommandLine, TakesAScriptFileAndRefusesAFrameCountBesideIt) {
  const struct {
    std::vector<std::string> args;
    const char* error; // empty: parses
  } cases[] = {
      {{"--headless", "--script", "play.script"}, ""},
      {{"--script"}, "missing value for --script"},
      {{"--script", ""}, "bad value for --script: empty"},
      {{"--script", "play.script", "--frames", "10"}, "--frames and --script do not go together"},
  };
  for (const auto& c : cases) {
    std::string error;
    const CommandLine cl = CommandLine::Parse(c.args, error);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.empty(), std::string(c.error).empty()) << error;
    if (error.empty()) {
      EXPECT_EQ(cl.script, "play.script");
    }
  }
  EXPECT_NE(std::string(CommandLine::Usage()).find("--script FILE"), std::string::npos);
}

TEST(ScriptCommandLine, ExitCodeSaysHowTheScriptWent) {
  testsupport::TempDataFolder d;
  auto run = [&](const std::string& script, const char* folder = "game") {
    const std::filesystem::path file = d.path() / "play.script";
    std::ofstream(file) << script;
    std::string error;
    const CommandLine cl =
        CommandLine::Parse({"--headless", "--data-dir", (d.path() / folder).string(), "--script", file.string()}, error);
    EXPECT_TRUE(error.empty()) << error;
    return GameRun(cl).Run();
  };
  EXPECT_EQ(run("wait 0.5\nexpect pref FirstRun == 1\n"), 0);
  EXPECT_EQ(run("wait 0.5\nclick btnNowhere\n"), 1);
  // Does not parse: the game never starts, so a fresh data folder stays empty.
  EXPECT_EQ(run("wait 0.5\nwait for it\n", "fresh"), 2);
  EXPECT_FALSE(std::filesystem::exists(d.path() / "fresh"));
  // The first run's progress reached the disk.
  testsupport::SqliteFile db(d.path() / "game" / "prefs.db");
  EXPECT_EQ(db.Scalar("select value from prefs where key = 'FirstRun'"), "1");
}

} // namespace
