#include "progress/PlayerData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/currency/CurrencyStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "progress/GlobalValue.h"
#include "support/TempDataFolder.h"
#include "support/WaitFor.h"

namespace {

using engine::Log;
using engine::LogLevel;
using progress::GlobalValue;
using progress::PlayerData;

class PlayerDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::Clear();
    currency::CurrencyStore::ResetConfig();
    folder.UsePrefs();
    PlayerData::currency = 0;
  }
  testsupport::TempDataFolder folder;
};

TEST_F(PlayerDataTest, AddCurrencyAddsToWhatAnotherComponentWrote) {
  GlobalValue::SetTotalCoins(10);
  EXPECT_EQ(PlayerData::GetCurrency(), 10);
  GlobalValue::SetTotalCoins(100);  // e.g. the garage, through the property
  PlayerData::AddCurrency(50);
  EXPECT_EQ(PlayerData::currency, 150);
  EXPECT_EQ(GlobalValue::TotalCoins(), 150);

  GlobalValue::SetTotalCoins(INT_MAX - 10);
  PlayerData::AddCurrency(50);
  EXPECT_EQ(GlobalValue::TotalCoins(), INT_MAX) << "a sum past the int range saturates";
}

TEST_F(PlayerDataTest, DeductCurrencyChecksOnlyThatTheCachedBalanceIsPositive) {
  struct Case {
    const char* what;
    int stored;
    int cached;
    int amount;
    int storedAfter;
    int cachedAfter;
  };
  const Case cases[] = {
      {"covered", 100, 100, 30, 70, 70},
      {"not covered: store keeps 0", 10, 10, 30, 0, -20},
      {"cache 0: unchanged", 0, 0, 5, 0, 0},
      {"cache negative: unchanged", 0, -20, 5, 0, -20},
      // The charge is taken from what the store holds: coins paid elsewhere are kept.
      {"cache not re-read", 500, 100, 30, 470, 70},
      {"cache 0 charges nothing", 50, 0, 5, 50, 0},
      {"cache 1 is enough", 1, 1, 1, 0, 0},
      {"huge negative amount saturates", 5, 5, INT_MIN, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlobalValue::SetTotalCoins(c.stored);
    PlayerData::currency = c.cached;
    PlayerData::DeductCurrency(c.amount);
    EXPECT_EQ(GlobalValue::TotalCoins(), c.storedAfter);
    EXPECT_EQ(PlayerData::currency, c.cachedAfter);
  }
}

TEST_F(PlayerDataTest, ClearDataLeavesZeroCoinsAndLogsTheReset) {
  GlobalValue::SetTotalCoins(300);
  PlayerData::GetCurrency();
  PlayerData::ClearData();
  EXPECT_EQ(PlayerData::currency, 0);
  EXPECT_EQ(GlobalValue::TotalCoins(), 0);
  EXPECT_TRUE(Log::Has(LogLevel::Debug, "Player data has been reset."));
}

TEST_F(PlayerDataTest, LoadCurrencyReadsTheBalanceAndLogs) {
  GlobalValue::SetTotalCoins(42);
  PlayerData::LoadCurrency();
  EXPECT_EQ(PlayerData::currency, 42);
  EXPECT_TRUE(Log::Has(LogLevel::Debug, "load currency"));
}

TEST_F(PlayerDataTest, UnlockStoresOneUnderTheName) {
  PlayerData::Unlock("Car3");
  EXPECT_EQ(engine::Prefs::GetInt("Car3", 0), 1);
}

} // namespace

namespace {

// Commits until every queued coin change has landed.
void SaveAll() {
  testsupport::WaitFor(
      [] {
        engine::Prefs::Save();
        return !engine::Prefs::Store().HasPendingWrites();
      },
      std::chrono::seconds(120), std::chrono::milliseconds(1));
}

} // namespace

// Two processes paying coins into one save at the same time (two copies of the game, or the
// game and a tool): every coin of both arrives. A balance read, added to and written back
// whole would lose the payouts the other made in between.
TEST_F(PlayerDataTest, PayoutsFromTwoProcessesAtOnceAreAllKept) {
  GlobalValue::SetTotalCoins(100);
  engine::Prefs::Use(nullptr);
  constexpr int kEach = 300;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(300); // a safety net against a parent that failed, beyond any wait below
    close(go[1]);
    char byte;
    (void)!read(go[0], &byte, 1);
    engine::Prefs::Use(std::make_unique<engine::PrefStore>(folder.prefsFile()));
    for (int i = 0; i < kEach; ++i) {
      PlayerData::AddCurrency(3);
      PlayerData::DeductCurrency(1);
      engine::Prefs::Save();
    }
    SaveAll();
    const bool saved = !engine::Prefs::Store().HasPendingWrites();
    engine::Prefs::Use(nullptr);
    _exit(saved ? 0 : 1);
  }
  close(go[0]);
  engine::Prefs::Use(std::make_unique<engine::PrefStore>(folder.prefsFile()));
  (void)!write(go[1], "x", 1);
  close(go[1]);
  for (int i = 0; i < kEach; ++i) {
    PlayerData::AddCurrency(3);
    PlayerData::DeductCurrency(1);
    engine::Prefs::Save();
  }
  SaveAll();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(GlobalValue::TotalCoins(), 100 + 2 * kEach * 2);
}
