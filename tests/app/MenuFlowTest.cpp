// The whole way through the shipped game in the game binary, headless, in a fresh data folder:
// boot and consent, the menu, the loading screen, a traffic drive, pause, Home and the menu
// again, with the events the scenes log reaching analytics.db.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/SqliteFile.h"
#include "support/TempDataFolder.h"

namespace {

TEST(MenuFlow, BootMenuLoadingGameHomeAndBackWithTheEventsLogged) {
  testsupport::TempDataFolder d;
  const std::filesystem::path script = d.path() / "flow.script";
  std::ofstream(script) << "click btnAccept\n"
                           "until btnPlayTraffic shown 15\n"
                           "click btnPlayTraffic\n"
                           "until txtTip shown 2\n"
                           "until btnPause shown 15\n"
                           "wait 1\n"
                           "drive cruise 5\n"
                           "click btnPause\n"
                           "until btnHome shown 1\n"
                           "click btnHome\n"
                           "until btnPlayTraffic shown 5\n"
                           "wait 0.5\n"
                           "expect txtTotalDist != \"0.00 KM\"\n";
  const std::string cmd = std::string(CITYDRIVE_BIN) + " --headless --data-dir " + (d.path() / "game").string() +
                          " --seed 3 --script " + script.string() + " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  testsupport::SqliteFile db(d.path() / "game" / "analytics.db");
  const auto rows = db.Rows("select name from events order by id");
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"menu_play_traffic", "game_pause", "game_home"}));
  testsupport::SqliteFile prefs(d.path() / "game" / "prefs.db");
  EXPECT_EQ(prefs.Scalar("select value from prefs where key = 'SelectedMode'"), "1");
}

} // namespace
