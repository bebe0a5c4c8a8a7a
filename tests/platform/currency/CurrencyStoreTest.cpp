/*
 * Checks that currency amounts are limited, stored and configured as expected, using a real SQLite
 * file in a temporary folder. Amounts live in the same file as the preferences but in their own
 * table, and a write reaches it without waiting for a preference save. Tests write through
 * CurrencyStore and read back both through it and through a separate connection. The settings are
 * static and separate from the stored amounts, so they are reset around each test, and calling
 * UsePrefs again stands for the next run of the game.
 */
#include "platform/currency/CurrencyStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "support/SqliteFile.h"
#include "support/TempDataFolder.h"

namespace {

using currency::CurrencyStore;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;
using testsupport::SqliteFile;

class CurrencyStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::Clear();
    CurrencyStore::ResetConfig();
    folder.UsePrefs();
  }
  // The settings outlive the fixture object, so a maximum left behind would cut amounts in later
  // tests of the same process.
  void TearDown() override { CurrencyStore::ResetConfig(); }

  // Reads through its own connection, so it sees only what was really committed and not what the
  // store holds in memory. The amount comes back as text, empty when the currency has no row.
  std::string OnDisk(const std::string& name) {
    return SqliteFile(folder.prefsFile()).Scalar("SELECT amount FROM currency WHERE name = ?1", {name});
  }

  testsupport::TempDataFolder folder;
};

TEST_F(CurrencyStoreTest, WriteReplacesTheAmountAndReachesTheFileAtOnce) {
  // Left unsaved on purpose: it is the pending write that the currency write must neither flush
  // nor drop.
  Prefs::SetInt("pending pref", 1);
  CurrencyStore::Set("currency", 120);
  EXPECT_EQ(OnDisk("currency"), "120");
  CurrencyStore::Set("currency", 30);
  EXPECT_EQ(CurrencyStore::Get("currency"), 30);
  EXPECT_EQ(OnDisk("currency"), "30");

  SqliteFile disk(folder.prefsFile());
  // Two writes leave one row, so the second replaced the first instead of adding to it.
  EXPECT_EQ(disk.Scalar("SELECT count(*) FROM currency"), "1");
  // The currency write does not carry the preference store's pending writes with it.
  EXPECT_EQ(disk.Scalar("SELECT count(*) FROM prefs"), "0");
  EXPECT_TRUE(Prefs::Store().HasPendingWrites());

  folder.UsePrefs();  // the next run
  EXPECT_EQ(CurrencyStore::Get("currency"), 30);
}

TEST_F(CurrencyStoreTest, StoresNeitherBelowZeroNorAboveTheMaximum) {
  struct Case {
    std::optional<int> maximum;
    int written;
    int stored;
  };
  // Without a maximum even INT_MAX is kept, and with 100 a write of 150 stores 100. A maximum of 0
  // is a real limit, not a missing one, so 7 becomes 0.
  const Case cases[] = {
      {std::nullopt, -5, 0},     {std::nullopt, INT_MIN, 0}, {std::nullopt, INT_MAX, INT_MAX},
      {std::nullopt, 0, 0},      {100, 150, 100},            {100, 100, 100},
      {100, -1, 0},              {0, 7, 0},
  };
  for (const Case& c : cases) {
    // The -1 only labels a case without a maximum in the trace; it is never passed to Configure.
    SCOPED_TRACE(testing::Message() << "write " << c.written << " max " << c.maximum.value_or(-1));
    CurrencyStore::Configure("gold", 0, c.maximum);
    CurrencyStore::Set("gold", c.written);
    EXPECT_EQ(CurrencyStore::Get("gold"), c.stored);
    EXPECT_EQ(OnDisk("gold"), std::to_string(c.stored));
  }
}

TEST_F(CurrencyStoreTest, NeverWrittenReadsTheStartingAmount) {
  EXPECT_EQ(CurrencyStore::Get("currency"), 0);
  CurrencyStore::Configure("currency", 250, std::nullopt);
  EXPECT_EQ(CurrencyStore::Get("currency"), 250);
  // The starting amount obeys the same limits as a written one: 250 under a maximum of 200 reads
  // as 200, and the -3 below reads as 0.
  CurrencyStore::Configure("currency", 250, 200);
  EXPECT_EQ(CurrencyStore::Get("currency"), 200);
  CurrencyStore::Configure("currency", -3, std::nullopt);
  EXPECT_EQ(CurrencyStore::Get("currency"), 0);
  EXPECT_EQ(OnDisk("currency"), "") << "reading stores nothing";

  // The setting is refused as a whole. Its starting amount of 250 is not taken either, so the read
  // below still gives the 0 that came from -3.
  CurrencyStore::Configure("currency", 250, -1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "below zero"));
  EXPECT_EQ(CurrencyStore::Get("currency"), 0) << "a refused setting keeps the previous one";
}

TEST_F(CurrencyStoreTest, AmountsFollowTheCurrentPreferenceStore) {
  CurrencyStore::Set("currency", 40);
  Prefs::Use(nullptr);  // in memory only: amounts are kept in memory too
  EXPECT_EQ(CurrencyStore::Get("currency"), 0);
  CurrencyStore::Set("currency", 9);
  EXPECT_EQ(CurrencyStore::Get("currency"), 9);
  Prefs::Use(nullptr);  // a new in-memory store starts clean
  EXPECT_EQ(CurrencyStore::Get("currency"), 0);
  // Back on the file, the 40 is still there: the 9 was written to the in-memory store and never
  // touched it.
  folder.UsePrefs();
  EXPECT_EQ(CurrencyStore::Get("currency"), 40);
}

TEST_F(CurrencyStoreTest, ShippedSettingsStartTheCoinBalanceAtZero) {
  // Must stop the test on failure, because a currency without settings also starts at 0 and the
  // next check would pass without the file.
  ASSERT_TRUE(CurrencyStore::LoadConfig(std::filesystem::path(CITYDRIVE_ASSET_DIR) / "Currency.json"));
  EXPECT_EQ(CurrencyStore::Get("currency"), 0);
  CurrencyStore::Set("currency", 1000000);
  EXPECT_EQ(CurrencyStore::Get("currency"), 1000000) << "no maximum";
}

TEST_F(CurrencyStoreTest, SettingsFileAppliesGoodEntriesAndLogsBadOnes) {
  struct Case {
    const char* json;
    bool loaded;
    int startingGold;  // Get("gold") after loading; 5 is the setting before
    int goldAfterWriting1000;
    const char* errorPart;  // "" when no error line is expected
  };
  // A bad entry is logged and skipped whole: with a maximum of 1.5 the valid starting amount of 20
  // is dropped too, leaving 5. A field that is absent keeps its earlier value, as the case with
  // only a maximum shows. 3000000000 fails because it does not fit an int. Loading returns false
  // only when the currencies object itself is unusable.
  const Case cases[] = {
      {R"({"currencies": {"gold": {"starting": 20, "maximum": 500}}})", true, 20, 500, ""},
      {R"({"currencies": {"gold": {"starting": 20, "maximum": null}}})", true, 20, 1000, ""},
      {R"({"currencies": {"gold": {"maximum": 50}}})", true, 5, 50, ""},
      {R"({"currencies": {"gold": {"starting": "many"}}})", true, 5, 1000, "gold.starting"},
      {R"({"currencies": {"gold": {"starting": 20, "maximum": 1.5}}})", true, 5, 1000, "gold.maximum"},
      {R"({"currencies": {"gold": {"starting": 3000000000}}})", true, 5, 1000, "gold.starting"},
      {R"({"currencies": {"gold": 12}})", true, 5, 1000, "gold must be an object"},
      {R"({"currencies": []})", false, 5, 1000, "currencies"},
      {R"({"currencies": {)", false, 5, 1000, "currencies"},
  };
  const auto file = folder.path() / "Currency.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Log::Clear();
    CurrencyStore::Configure("gold", 5, std::nullopt);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadConfig reads it.
    std::ofstream(file) << c.json;
    EXPECT_EQ(CurrencyStore::LoadConfig(file), c.loaded);
    EXPECT_EQ(CurrencyStore::Get("gold"), c.startingGold);
    if (*c.errorPart) EXPECT_TRUE(Log::Contains(LogLevel::Error, c.errorPart));
    else EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
    // Writing 1000 makes the maximum visible: 500 or 50 comes back where one applies, and 1000
    // where none does.
    CurrencyStore::Set("gold", 1000);
    EXPECT_EQ(CurrencyStore::Get("gold"), c.goldAfterWriting1000);
    // Back to never written for the next case.
    SqliteFile(folder.prefsFile()).Exec("DELETE FROM currency");
    // The row was deleted through another connection, so the store is opened anew to start from
    // the file as it now stands.
    folder.UsePrefs();
  }
  Log::Clear();
  EXPECT_FALSE(CurrencyStore::LoadConfig(folder.path() / "missing.json"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot be read"));
}

} // namespace
