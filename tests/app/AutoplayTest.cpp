// The built-in driver plays the real game scene through the game binary, headless, each run in
// a fresh data folder: every career mission kind is won within its limit and pays into the
// stored balance, the same seed plays the same game, and cruising in traffic covers ground.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/engine/Assets.h"
#include "support/SqliteFile.h"
#include "support/TempDataFolder.h"

namespace {

struct Played {
  int exit = -1;
  std::string out;
  std::string err;
  nlohmann::json summary;
};

Played Autoplay(const std::filesystem::path& dir, const std::string& args) {
  Played p;
  const std::string cmd = std::string(CITYDRIVE_BIN) + " --headless --data-dir " + dir.string() + " " + args + " 2>" +
                          (dir.string() + ".err");
  std::filesystem::create_directories(dir);
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return p;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) p.out += buf;
  const int status = pclose(pipe);
  p.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(dir.string() + ".err");
  std::stringstream ss;
  ss << err.rdbuf();
  p.err = ss.str();
  const std::size_t last = p.out.find_last_of('{');
  if (last != std::string::npos) p.summary = nlohmann::json::parse(p.out.substr(last), nullptr, false);
  return p;
}

TEST(AutoplayCommandLine, TakesAPlanAModeAndSeconds) {
  std::string error;
  CommandLine cl = CommandLine::Parse({"--headless", "--mode", "traffic", "--autoplay", "cruise", "--seconds", "20"}, error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(cl.autoplay, "cruise");
  EXPECT_EQ(cl.mode, "traffic");
  EXPECT_EQ(cl.seconds, 20.0);
  CommandLine::Parse({"--autoplay", "cruise", "--mode", "flying"}, error);
  EXPECT_NE(error.find("bad value for --mode"), std::string::npos);
  CommandLine::Parse({"--autoplay", "cruise", "--seconds", "-1"}, error);
  EXPECT_NE(error.find("bad value for --seconds"), std::string::npos);
  CommandLine::Parse({"--mode", "free"}, error);
  EXPECT_NE(error.find("go with --autoplay"), std::string::npos);
  CommandLine::Parse({"--autoplay", "cruise", "--frames", "5"}, error);
  EXPECT_NE(error.find("leave out"), std::string::npos);
}

// One test per kind: each run is a test of its own, so ctest spreads them over its jobs and a
// slow machine stretches no single test to six whole games.
class AutoplayMissionKind : public testing::TestWithParam<const char*> {};

TEST_P(AutoplayMissionKind, IsWonWithinItsLimitAndPays) {
  testsupport::TempDataFolder d;
  const std::string kind = GetParam();
  const Played p = Autoplay(d.path() / kind, "--seed 2 --autoplay " + kind);
  ASSERT_EQ(p.exit, 0) << kind << "\n" << p.out;
  ASSERT_TRUE(p.summary.is_object()) << p.out;
  EXPECT_EQ(p.summary["result"], "won");
  const int coins = p.summary["coins"];
  EXPECT_GE(coins, 120);
  EXPECT_LE(coins, 169);
  EXPECT_NE(p.out.find("accepted " + kind), std::string::npos) << p.out;
  EXPECT_NE(p.out.find("won " + kind), std::string::npos) << p.out;
  // The payout reached the stored balance.
  testsupport::SqliteFile db(d.path() / kind / "prefs.db");
  EXPECT_EQ(db.Scalar("select amount from currency where name = 'currency'"), std::to_string(coins));
  EXPECT_EQ(p.err.find("warning:"), std::string::npos) << p.err;
}

INSTANTIATE_TEST_SUITE_P(Autoplay, AutoplayMissionKind,
                         testing::Values("checkPoints", "crossDistence", "highJump", "stunts", "earnWithDrift",
                                         "destruction"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Taxi and parking from fresh data: the ride or the level is won, pays into the stored balance
// and leaves the next level stored (taxi on completion, parking on continue).
TEST(Autoplay, TaxiAndParkingPayAndStoreTheNextLevel) {
  testsupport::TempDataFolder d;
  struct Case {
    const char* args;
    const char* key;
  };
  for (const Case c : {Case{"--autoplay taxi", "TaxiLevel"}, Case{"--autoplay parking", "ParkingLevel"},
                       Case{"--mode parking --autoplay parking", "ParkingLevel"}}) {
    for (int seed = 1; seed <= 3; ++seed) {
      const std::filesystem::path dir = d.path() / (std::string(c.key) + std::to_string(seed) + (c.args[2] == 'm' ? "m" : ""));
      const Played p = Autoplay(dir, "--seed " + std::to_string(seed) + " " + c.args);
      ASSERT_EQ(p.exit, 0) << c.args << " seed " << seed << "\n" << p.out;
      EXPECT_EQ(p.summary["result"], "won") << c.args;
      const int coins = p.summary["coins"];
      EXPECT_GE(coins, 120) << c.args;
      testsupport::SqliteFile db(dir / "prefs.db");
      EXPECT_EQ(db.Scalar("select amount from currency where name = 'currency'"), std::to_string(coins)) << c.args;
      EXPECT_EQ(db.Scalar(std::string("select value from prefs where key = '") + c.key + "'"), "1") << c.args << " seed " << seed;
      EXPECT_EQ(p.err.find("warning:"), std::string::npos) << c.args << "\n" << p.err;
    }
  }
}

TEST(Autoplay, SameSeedPlaysTheSameGame) {
  testsupport::TempDataFolder d;
  const Played a = Autoplay(d.path() / "a", "--seed 3 --autoplay stunts");
  const Played b = Autoplay(d.path() / "b", "--seed 3 --autoplay stunts");
  ASSERT_EQ(a.exit, 0) << a.out;
  EXPECT_EQ(a.out, b.out);
}

TEST(Autoplay, CruisesInTrafficWithCarsAlive) {
  testsupport::TempDataFolder d;
  const Played p = Autoplay(d.path() / "t", "--seed 1 --mode traffic --autoplay cruise --seconds 60");
  ASSERT_EQ(p.exit, 0) << p.out;
  EXPECT_EQ(p.summary["result"], "none");
  EXPECT_GE(p.summary["distanceKm"].get<double>(), 0.5);
  EXPECT_GT(p.summary["trafficCars"].get<int>(), 0);
  EXPECT_EQ(p.summary["coins"], 0);
}

TEST(Autoplay, UnknownPlanFailsWithExitOne) {
  testsupport::TempDataFolder d;
  const Played p = Autoplay(d.path() / "u", "--seed 1 --autoplay flying");
  EXPECT_EQ(p.exit, 1);
  EXPECT_NE(p.out.find("unknown plan"), std::string::npos) << p.out;
}

// An empty tank stops game time; the run still ends (by itself, at once) with the plan's
// result. The game's own assets with every tank nearly empty, so the tank runs dry in seconds.
TEST(Autoplay, AnEmptyTankEndsThePlan) {
  testsupport::TempDataFolder d;
  const std::filesystem::path assets = d.path() / "assets";
  std::filesystem::copy(engine::Assets::Root(), assets, std::filesystem::copy_options::recursive);
  for (const char* car : {"Hatch", "Pickup", "Saloon"}) {
    const std::filesystem::path file = assets / "vehicles" / (std::string(car) + ".json");
    nlohmann::json j = nlohmann::json::parse(std::ifstream(file));
    j["tankCapacity"] = 0.2;
    std::ofstream(file) << j.dump(2);
  }
  setenv("CITYDRIVE_ASSETS", assets.c_str(), 1);
  // Without an end of its own the run would spin until the test times out.
  const Played p = Autoplay(d.path() / "dry", "--seed 1 --autoplay cruise --seconds 3000");
  unsetenv("CITYDRIVE_ASSETS");
  ASSERT_EQ(p.exit, 0) << p.out;
  EXPECT_NE(p.out.find("the tank is empty after"), std::string::npos) << p.out;
  EXPECT_EQ(p.summary["result"], "none");
  EXPECT_LT(p.summary["gameSeconds"].get<double>(), 60.0);
}

// Every mission of the table, one after the other, in one scene: each is won within its
// limit. The longest run of the suite (about ten minutes of game time).
TEST(AutoplayE2E, PlaysTheWholeCareer) {
  testsupport::TempDataFolder d;
  const Played p = Autoplay(d.path() / "all", "--seed 1 --autoplay missions");
  ASSERT_EQ(p.exit, 0) << p.out;
  EXPECT_EQ(p.summary["result"], "won");
  std::size_t wins = 0;
  for (std::size_t at = p.out.find("won "); at != std::string::npos; at = p.out.find("won ", at + 1)) ++wins;
  EXPECT_EQ(wins, 16u) << p.out; // twelve career missions, two taxi rides, two parking levels
  EXPECT_EQ(p.out.find("failed"), std::string::npos) << p.out;
}

} // namespace
