// A save file with one damaged page, made the way a failing disk makes it: a page overwritten
// with zeros by dd. Every row that can still be read is kept (coins above all), the damaged
// file is kept aside, one error line says so, and saving works again afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/currency/CurrencyStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Prefs.h"
#include "support/SqliteFile.h"
#include "support/TempDataFolder.h"

namespace {

using currency::CurrencyStore;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DamagedStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::Clear();
    CurrencyStore::ResetConfig();
  }
  void TearDown() override {
    Prefs::Use(nullptr);
    CurrencyStore::ResetConfig();
  }

  void Open() { Prefs::Use(std::make_unique<engine::PrefStore>(file)); }
  void Close() { Prefs::Use(nullptr); }

  // A save with some progress, 120 coins and `extraRows` more preferences.
  void MakeSave(int extraRows) {
    Open();
    Prefs::SetString("PlayerName", "Ana");
    Prefs::SetInt("TaxiLevel", 3);
    for (int i = 0; i < extraRows; ++i) Prefs::SetString("row " + std::to_string(i), std::string(40, 'x'));
    CurrencyStore::Set("currency", 120);
    Close();
  }

  // Page number of a table's or index's first page, or of its n-th leaf.
  int Page(const std::string& sql, const std::vector<std::string>& params) {
    return std::stoi(testsupport::SqliteFile(file).Scalar(sql, params));
  }
  int RootOf(const std::string& name) { return Page("SELECT rootpage FROM sqlite_schema WHERE name = ?1", {name}); }

  void ZeroPage(int page) {
    const std::string size = testsupport::SqliteFile(file).Scalar("PRAGMA page_size");
    const std::string cmd = "dd if=/dev/zero of=" + file.string() + " bs=" + size + " seek=" + std::to_string(page - 1) +
                            " count=1 conv=notrunc status=none";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }

  int DamagedLines() const {
    int n = 0;
    for (const auto& line : Log::Lines())
      n += line.level == LogLevel::Error && line.text.find("was damaged") != std::string::npos;
    return n;
  }

  std::filesystem::path Aside() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0 &&
          entry.path().extension() != ".db-wal" && entry.path().string().find("-wal") == std::string::npos &&
          entry.path().string().find("-shm") == std::string::npos)
        return entry.path();
    return {};
  }

  testsupport::TempDataFolder folder;
  const std::filesystem::path file = folder.prefsFile();
};

TEST_F(DamagedStoreTest, OneZeroedPageCostsOnlyTheRowsOnIt) {
  struct Case {
    const char* what;
    int extraRows;
    std::string page; // which page to zero
    bool progressKept;
  };
  const Case cases[] = {
      // The game's few preferences sit on one page: they are lost, the coins are not.
      {"the preferences' page", 0, "prefs", false},
      // An index holds no data of its own: everything is kept and it is built again.
      {"the preferences' key index", 0, "sqlite_autoindex_prefs_1", true},
      {"the coins' key index", 0, "sqlite_autoindex_currency_1", true},
      // A larger table: one leaf of it goes, the rows on the other leaves stay.
      {"one leaf of many", 600, "leaf", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Clear();
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    MakeSave(c.extraRows);
    const int page = c.page == "leaf"
                         ? Page("SELECT pageno FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 2", {})
                         : RootOf(c.page);
    ZeroPage(page);
    const std::string damaged = Bytes(file);

    Open();
    EXPECT_EQ(CurrencyStore::Get("currency"), 120) << "the coins are kept";
    EXPECT_EQ(DamagedLines(), 1);
    if (c.progressKept) {
      EXPECT_EQ(Prefs::GetString("PlayerName"), "Ana");
      EXPECT_EQ(Prefs::GetInt("TaxiLevel"), 3);
    }
    if (c.extraRows) {
      int kept = 0;
      for (int i = 0; i < c.extraRows; ++i) kept += Prefs::HasKey("row " + std::to_string(i));
      EXPECT_LT(kept, c.extraRows);
      EXPECT_GT(kept, c.extraRows - 80) << "more than one page's worth of rows was lost";
    }
    // The damaged file is kept as it was, beside the mended one.
    ASSERT_FALSE(Aside().empty());
    EXPECT_EQ(Bytes(Aside()), damaged);

    // Saving works again: preferences, a payout, and the next run reads them.
    Prefs::SetInt("ParkingLevel", 4);
    CurrencyStore::Add("currency", 30);
    Prefs::Save();
    EXPECT_FALSE(Prefs::Store().HasPendingWrites());
    Close();
    Open();
    EXPECT_EQ(Prefs::GetInt("ParkingLevel"), 4);
    EXPECT_EQ(CurrencyStore::Get("currency"), 150);
    EXPECT_EQ(DamagedLines(), 1) << "the mended file is sound";
    EXPECT_EQ(testsupport::SqliteFile(file).Scalar("PRAGMA integrity_check"), "ok");
    Close();
  }
}

// Damage that shows only while the game runs (the file was spoilt under it): the first
// statement that meets it mends the file, and the store writes back all it holds.
TEST_F(DamagedStoreTest, DamageFoundWhileRunningIsMendedOnce) {
  MakeSave(0);
  Open();
  EXPECT_EQ(Prefs::GetString("PlayerName"), "Ana");
  ZeroPage(RootOf("sqlite_autoindex_prefs_1"));
  // Another writer touches the file, so the game's connection reads the pages afresh.
  ASSERT_TRUE(testsupport::SqliteFile(file).Exec("CREATE TABLE other(x)"));
  Prefs::SetInt("TaxiLevel", 5);
  Prefs::Save();
  EXPECT_FALSE(Prefs::Store().HasPendingWrites());
  EXPECT_EQ(DamagedLines(), 1);
  Close();
  Open();
  EXPECT_EQ(Prefs::GetString("PlayerName"), "Ana");
  EXPECT_EQ(Prefs::GetInt("TaxiLevel"), 5);
  EXPECT_EQ(CurrencyStore::Get("currency"), 120);
}

// The amount under the coins' name is not a whole number (edited by hand, or written by
// something else): it reads as 0, with one line saying why.
TEST_F(DamagedStoreTest, CoinsStoredAsTextOrABlobAreLoggedOnce) {
  for (const char* value : {"'lots'", "x'00ff'"}) {
    SCOPED_TRACE(value);
    Log::Clear();
    MakeSave(0);
    ASSERT_TRUE(testsupport::SqliteFile(file).Exec(std::string("UPDATE currency SET amount = ") + value));
    Open();
    EXPECT_EQ(CurrencyStore::Get("currency"), 0);
    EXPECT_EQ(CurrencyStore::Get("currency"), 0);
    int lines = 0;
    for (const auto& line : Log::Lines()) lines += line.text.find("is stored as") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // A payout counts from 0 and replaces it with a whole number.
    EXPECT_EQ(CurrencyStore::Add("currency", 25), 25);
    Close();
    std::filesystem::remove(file);
  }
}

// The file is locked by another writer: coins changed meanwhile are queued, the failure is
// logged once, and they land, in order, when the lock is gone.
TEST_F(DamagedStoreTest, CoinsChangedWhileTheFileIsLockedLandLater) {
  MakeSave(0);
  Open();
  {
    testsupport::SqliteFile other(file);
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    EXPECT_EQ(CurrencyStore::Add("currency", 30), 150);
    EXPECT_EQ(CurrencyStore::Add("currency", -200), 0);
    EXPECT_EQ(CurrencyStore::Add("currency", 7), 7);
    EXPECT_EQ(CurrencyStore::Get("currency"), 7);
    Prefs::Save();
    EXPECT_TRUE(Prefs::Store().HasPendingWrites());
    int lines = 0;
    for (const auto& line : Log::Lines()) lines += line.text.find("Currency store cannot save") != std::string::npos;
    EXPECT_EQ(lines, 1);
    ASSERT_TRUE(other.Exec("COMMIT"));
  }
  Prefs::Save();
  EXPECT_FALSE(Prefs::Store().HasPendingWrites());
  EXPECT_EQ(testsupport::SqliteFile(file).Scalar("SELECT amount FROM currency"), "7");
}

} // namespace
