/*
 * Drives a key/value store backed by an SQLite file and checks the outcome from outside it:
 * through a second connection, a newly opened store or the log. Setters change what the store
 * reads at once, while the file changes at Commit or when the store is destroyed, so the usual
 * path is set, commit, reopen, compare. Tests that need a second process fork while the test has
 * no store open, since an SQLite connection must not be carried across a fork. Those tests use
 * pipes, not sleeps, to learn that the other process has reached a given point.
 */
#include "platform/engine/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "support/SqliteFile.h"
#include "support/TempDataFolder.h"
#include "support/WaitFor.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::PrefStore;
using engine::Prefs;
using testsupport::SqliteFile;
using testsupport::TempDataFolder;

// Bit-for-bit equality, so -0 differs from 0 and a NaN must keep its payload.
bool SameBits(const PrefStore::Value& a, const PrefStore::Value& b) {
  // Besides telling int 0 from float 0, this check makes the std::get<float>(b) below valid; it
  // would throw if b held another type.
  if (a.index() != b.index()) return false;
  // Plain == would make a NaN unequal to itself, so the NaN cases could never pass.
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  // Ints and strings compare by value. The string comparison covers the full length, so characters
  // after an embedded NUL count too.
  return a == b;
}

void Set(PrefStore& store, const std::string& key, const PrefStore::Value& value) {
  // The branch is picked at compile time for each type the variant can hold. With an ordinary if,
  // SetInt would also have to compile for a string. Whatever is neither int nor float goes to
  // SetString.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) store.SetInt(key, v);
        else if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
        else store.SetString(key, v);
      },
      value);
}

class PrefStoreTest : public ::testing::Test {
protected:
  // The log is shared by the whole process, so lines from an earlier test would otherwise be
  // counted by ErrorLines or found by Log::Contains.
  void SetUp() override { Log::Clear(); }
  // Counts lines instead of looking for one, which lets a test tell an error logged once from one
  // repeated at each commit. Each comparison adds 0 or 1.
  int ErrorLines() const {
    int n = 0;
    for (const auto& line : Log::Lines()) n += line.level == LogLevel::Error;
    return n;
  }
  TempDataFolder folder;
  // Must stay declared after folder: members are initialised in declaration order, and this one is
  // computed from it.
  const std::filesystem::path file = folder.prefsFile();
};

TEST_F(PrefStoreTest, EveryValueRoundTripsBitForBitThroughTheFile) {
  // Values that a careless text form would lose. 0xffc01234 is a NaN with the sign bit, the quiet
  // bit and 0x1234 in its low bits, so writing just "nan" would fail. The string with a NUL passes
  // its length, 3, because the constructor would otherwise stop after "a".
  const std::vector<std::pair<std::string, PrefStore::Value>> cases = {
      {"int zero", 0},
      {"int min", std::numeric_limits<int>::min()},
      {"int max", std::numeric_limits<int>::max()},
      {"float tenth", 0.1f},
      {"float minus zero", -0.0f},
      {"float smallest denormal", std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"float minus infinity", -std::numeric_limits<float>::infinity()},
      {"float quiet nan", std::numeric_limits<float>::quiet_NaN()},
      {"float nan with payload", std::bit_cast<float>(0xffc01234u)},
      {"string empty", std::string()},
      {"string accented", std::string("Fahrer \xc3\x96zil")},
      {"string with nul", std::string("a\0b", 3)},
      {"string long", std::string(100000, 'x')},
  };
  {
    PrefStore store(file);
    ASSERT_TRUE(store.IsPersistent());
    for (const auto& [key, value] : cases) Set(store, key, value);
    for (const auto& [key, value] : cases) EXPECT_TRUE(SameBits(*store.Get(key), value)) << key << " before commit";
    store.Commit();
  }
  // The first store is closed by now, so these values can come from nowhere but the file.
  PrefStore reopened(file);
  for (const auto& [key, value] : cases) {
    const auto read = reopened.Get(key);
    ASSERT_TRUE(read.has_value()) << key;
    EXPECT_TRUE(SameBits(*read, value)) << key;
  }
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PrefStoreTest, FileHasTheDocumentedTableWriteAheadLogAndNormalSync) {
  PrefStore store(file);
  store.SetInt("i", 3);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "text");
  store.Commit();

  // A second connection sees committed data alone, even while the store still has the file open.
  SqliteFile disk(file);
  EXPECT_EQ(disk.Rows("SELECT key, type, value FROM prefs ORDER BY key"),
            (std::vector<SqliteFile::Row>{{"f", "float", "2.5"}, {"i", "int", "3"}, {"s", "string", "text"}}));
  // The journal mode is recorded in the database file, so any connection can report it. The sync
  // level belongs to one connection and is therefore asked of the store's own handle below.
  EXPECT_EQ(disk.Scalar("PRAGMA journal_mode"), "wal");

  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(store.Database(), "PRAGMA synchronous", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 1) << "1 is NORMAL";
  // SQLite wants a statement finalized before its connection closes, and this one belongs to the
  // store's connection.
  sqlite3_finalize(stmt);
}

TEST_F(PrefStoreTest, KeyHoldsOneValueAndOtherTypesReadAsTheFallback) {
  PrefStore store(file);
  store.SetInt("k", 5);
  store.SetFloat("k", 1.5f);
  store.SetString("k", "last");
  EXPECT_EQ(store.GetString("k", "fb"), "last");
  // No conversion is tried: the key now holds text, so asking for an int gives the fallback 42.
  EXPECT_EQ(store.GetInt("k", 42), 42);
  EXPECT_EQ(store.GetFloat("k", 0.25f), 0.25f);
  store.SetInt("k", 9);
  EXPECT_EQ(store.GetString("k", "fb"), "fb");
  EXPECT_EQ(store.GetFloat("k", 0.25f), 0.25f);
  store.Commit();

  SqliteFile disk(file);
  // Four writes under three types leave one row, because a later write replaces both the type and
  // the value.
  EXPECT_EQ(disk.Rows("SELECT type, value FROM prefs WHERE key = ?1", {"k"}),
            (std::vector<SqliteFile::Row>{{"int", "9"}}));
}

TEST_F(PrefStoreTest, AbsentKeyYieldsTheCallersDefault) {
  PrefStore store(file);
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_FALSE(store.Get("missing").has_value());
  EXPECT_EQ(store.GetInt("missing", -7), -7);
  EXPECT_EQ(store.GetFloat("missing", 0.75f), 0.75f);
  EXPECT_EQ(store.GetString("missing", "Driver"), "Driver");
  store.SetInt("gone", 1);
  // Deleted before any commit, the key must read just like one that was never set.
  store.DeleteKey("gone");
  EXPECT_EQ(store.GetInt("gone", -7), -7);
}

TEST_F(PrefStoreTest, WritesReachTheFileOnlyOnCommit) {
  PrefStore store(file);
  store.SetInt("kept", 1);
  store.Commit();
  SqliteFile disk(file);

  store.SetInt("new", 2);
  store.DeleteKey("kept");
  EXPECT_TRUE(store.HasPendingWrites());
  // Both changes are still pending, so the file shows the deleted key and lacks the new one.
  EXPECT_EQ(disk.Rows("SELECT key FROM prefs"), (std::vector<SqliteFile::Row>{{"kept"}}));

  store.Commit();
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_EQ(disk.Rows("SELECT key FROM prefs"), (std::vector<SqliteFile::Row>{{"new"}}));

  // Writing what the key already holds leaves nothing to commit.
  store.SetInt("new", 2);
  EXPECT_FALSE(store.HasPendingWrites());
}

TEST_F(PrefStoreTest, FailedCommitKeepsChangesPendingAndRetries) {
  PrefStore store(file);
  SqliteFile other(file);
  // BEGIN IMMEDIATE takes SQLite's write lock without writing anything, so the store's next write
  // transaction cannot start.
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // another writer holds the file

  store.Commit();  // nothing pending: must not even wait for the lock
  EXPECT_EQ(ErrorLines(), 0);

  store.SetInt("coins", 10);
  store.Commit();
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot save"));
  // A second failure in a row: the change stays pending and no further error is logged.
  store.Commit();
  EXPECT_EQ(ErrorLines(), 1) << "a failure streak is logged once";

  // Ends the other transaction and frees the lock, so the next commit lands the value kept since
  // the first failure.
  ASSERT_TRUE(other.Exec("COMMIT"));
  store.Commit();
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_EQ(other.Scalar("SELECT value FROM prefs WHERE key = ?1", {"coins"}), "10");
}

TEST_F(PrefStoreTest, DeleteAllEmptiesTheFileOnCommitAndKeepsLaterWrites) {
  PrefStore store(file);
  store.SetInt("a", 1);
  store.SetString("b", "x");
  store.Commit();

  store.DeleteAll();
  // Set after DeleteAll and before the commit, so the commit has to clear the old rows first and
  // then write this one.
  store.SetFloat("after", 0.5f);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  SqliteFile disk(file);
  // The file still has a and b: the deletion is as pending as any other write.
  EXPECT_EQ(disk.Scalar("SELECT count(*) FROM prefs"), "2");

  store.Commit();
  EXPECT_EQ(disk.Rows("SELECT key FROM prefs"), (std::vector<SqliteFile::Row>{{"after"}}));
}

TEST_F(PrefStoreTest, UnreadableRowsReadAsAbsent) {
  {
    PrefStore store(file);
    // There is no Commit here, yet the value is expected below, so the store has to write its
    // pending changes when it is destroyed. Opening it also creates the table that the raw INSERT
    // needs.
    store.SetInt("good", 1);
  }
  {
    SqliteFile disk(file);
    // One row for each way to be unreadable: text under the int type, a type name the store does
    // not know, and a float whose text gives no number.
    ASSERT_TRUE(disk.Exec("INSERT INTO prefs VALUES(?1, 'int', 'not a number'), (?2, 'colour', 3), (?3, 'float', 'nan:zz')",
                          {"text as int", "unknown type", "bad nan"}));
  }
  PrefStore store(file);
  EXPECT_EQ(store.GetInt("good"), 1);
  for (const char* key : {"text as int", "unknown type", "bad nan"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, key)) << key;
  }
  // A write replaces the unreadable row.
  store.SetInt("text as int", 4);
  store.Commit();
  EXPECT_EQ(PrefStore(file).GetInt("text as int"), 4);
}

TEST_F(PrefStoreTest, DamagedFileIsMovedAsideAndAFreshStoreKeepsNewProgress) {
  const std::string garbage(4096, '\x5a');
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the store opens the file. They lack the header an SQLite database starts with.
  std::ofstream(file, std::ios::binary) << garbage;
  {
    PrefStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "was damaged"));
    store.SetInt("after", 3);
    store.Commit();
  }
  EXPECT_EQ(PrefStore(file).GetInt("after"), 3) << "progress made after the damage is kept";
  // The damaged file is kept beside it, untouched, for inspection.
  int asideCount = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    // The name is matched by its prefix because the rest varies. Skipping other names passes over
    // the new database and any side files SQLite keeps next to it.
    if (entry.path().filename().string().find("prefs.db.damaged-") != 0) continue;
    ++asideCount;
    std::ifstream in(entry.path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
  }
  EXPECT_EQ(asideCount, 1);
}

TEST_F(PrefStoreTest, UnopenableFileFallsBackToMemory) {
  // A folder where the file should be: cannot be opened, and must not be moved or touched.
  std::filesystem::create_directories(file);
  PrefStore store(file);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(store.Database(), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "in memory only"));
  store.SetInt("still", 3);
  store.Commit();
  EXPECT_EQ(store.GetInt("still"), 3);
  // Commit counts as done even without a file, so a caller that loops until nothing is pending
  // still ends.
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(PrefStoreTest, KilledProcessKeepsEveryCommittedWriteAndNothingElse) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    PrefStore store(file);
    store.SetInt("committed int", 7);
    store.SetFloat("committed float", 0.3f);
    store.SetString("committed string", "saved");
    store.SetString("deleted later", "still here");
    store.Commit();
    // From here on an overwrite, a new key and a delete are left pending; none of them may show up
    // in the file.
    store.SetInt("committed int", 8);
    store.SetInt("uncommitted", 1);
    store.DeleteKey("deleted later");
    // SIGKILL cannot be caught and runs no destructors, so the store gets no chance to write its
    // pending changes on the way out.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  PrefStore store(file);
  ASSERT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("committed int"), 7);
  EXPECT_EQ(store.GetFloat("committed float"), 0.3f);
  EXPECT_EQ(store.GetString("committed string"), "saved");
  EXPECT_EQ(store.GetString("deleted later"), "still here");
  EXPECT_FALSE(store.HasKey("uncommitted"));
  EXPECT_EQ(SqliteFile(file).Scalar("PRAGMA integrity_check"), "ok");
}

TEST_F(PrefStoreTest, ProcessKilledWhileCommittingLeavesWholeTransactions) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(30);  // never outlive a parent that failed before killing us
    close(ready[0]);
    PrefStore store(file);
    for (int i = 1;; ++i) {
      // Two keys always written together; a torn commit would leave them different.
      store.SetInt("first", i);
      // With 8192 bytes the value is larger than SQLite's default page of 4096, so a commit
      // touches several pages. The letter follows i: 1 gives 'b', 26 gives 'a' and 27 gives 'b'
      // again.
      store.SetString("padding", std::string(8192, static_cast<char>('a' + i % 26)));
      store.SetInt("second", i);
      store.Commit();
      // Tells the parent that one commit is complete, which is what lets it expect a value of at
      // least 1.
      if (i == 1) (void)!write(ready[1], "x", 1);
    }
  }
  // Without this the parent would hold a write end itself, and its read would block forever if the
  // child died before writing.
  close(ready[1]);
  char byte;
  EXPECT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  // Gives the child time for more commits, so the kill lands at an arbitrary point of its loop.
  usleep(50 * 1000);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);

  PrefStore store(file);
  ASSERT_TRUE(store.IsPersistent());
  EXPECT_GE(store.GetInt("first"), 1);
  EXPECT_EQ(store.GetInt("first"), store.GetInt("second"));
  // The padding must come from the same round as the counters: if first reads 27, then 27 % 26 is
  // 1 and the text is all 'b'.
  EXPECT_EQ(store.GetString("padding"), std::string(8192, static_cast<char>('a' + store.GetInt("first") % 26)));
  EXPECT_EQ(SqliteFile(file).Scalar("PRAGMA integrity_check"), "ok");
}

TEST_F(PrefStoreTest, FacadeStartsInMemoryAndUseCommitsThePreviousStore) {
  Prefs::Use(nullptr);
  EXPECT_FALSE(Prefs::Store().IsPersistent());
  Prefs::SetInt("memory only", 1);

  folder.UsePrefs();
  EXPECT_FALSE(Prefs::HasKey("memory only"));
  Prefs::SetInt("level", 4);
  // Nothing has called a commit for "level", so replacing the store must write it. This also takes
  // the facade off the folder before the fixture removes it.
  Prefs::Use(nullptr);

  EXPECT_EQ(SqliteFile(file).Scalar("SELECT value FROM prefs WHERE key = ?1", {"level"}), "4");
  EXPECT_FALSE(Prefs::HasKey("level"));
}

} // namespace

namespace {

// Commits until everything pending has landed (another process may hold the file for a moment).
void CommitAll(PrefStore& store) {
  // A commit that fails keeps its changes, so repeating it is enough. Nothing is returned to say
  // whether time ran out; callers check HasPendingWrites afterwards.
  testsupport::WaitFor(
      [&] {
        store.Commit();
        return !store.HasPendingWrites();
      },
      std::chrono::seconds(120), std::chrono::milliseconds(1));
}

} // namespace

// Two processes counting into one file at the same time: every addition of both is kept (a
// count written back whole would lose the other's).
TEST_F(PrefStoreTest, CountsAddedByTwoProcessesAtOnceAreAllKept) {
  { PrefStore(file).SetInt("TotalPickUps", 5); }
  constexpr int kEach = 300;
  // A starting gate: the child blocks on it until the parent has opened its own store, so both
  // loops run at about the same time.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(300); // a safety net against a parent that failed, beyond any wait below
    close(go[1]);
    char byte;
    (void)!read(go[0], &byte, 1);
    PrefStore store(file);
    for (int i = 0; i < kEach; ++i) {
      store.AddInt("TotalPickUps", 1);
      store.AddFloat("DistenceCovered", 0.25);
      // May fail while the other process is writing. The additions then stay pending and go out
      // with a later commit.
      store.Commit();
    }
    CommitAll(store);
    // The exit code carries the result, since a failed expectation in the child would not reach
    // the parent's test. _exit skips destructors, so everything must be committed before it.
    _exit(store.HasPendingWrites() ? 1 : 0);
  }
  close(go[0]);
  PrefStore store(file);
  (void)!write(go[1], "x", 1);
  close(go[1]);
  for (int i = 0; i < kEach; ++i) {
    store.AddInt("TotalPickUps", 1);
    store.AddFloat("DistenceCovered", 0.25);
    store.Commit();
  }
  CommitAll(store);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(store.HasPendingWrites());

  PrefStore reread(file);
  // 5 to begin with plus 300 from each process gives 605. The float sum is 150, exact because 0.25
  // is a power of two.
  EXPECT_EQ(reread.GetInt("TotalPickUps"), 5 + 2 * kEach);
  EXPECT_EQ(reread.GetFloat("DistenceCovered"), 0.25f * 2 * kEach);
}

TEST_F(PrefStoreTest, CountsSaturateAtTheIntLimitAndCountFromZeroOverOtherTypes) {
  PrefStore store(file);
  store.SetInt("near the top", INT_MAX - 1);
  store.Commit();
  // INT_MAX - 1 + 5 would overflow, so the sum stops at INT_MAX. An absent key counts from 0,
  // which lets INT_MIN be added below in one step.
  EXPECT_EQ(store.AddInt("near the top", 5), INT_MAX);
  EXPECT_EQ(store.AddInt("near the bottom", INT_MIN), INT_MIN);
  EXPECT_EQ(store.AddInt("near the bottom", -1), INT_MIN);
  store.SetString("was text", "abc");
  EXPECT_EQ(store.AddInt("was text", 3), 3);
  EXPECT_EQ(store.AddFloat("was int", 0.5), 0.5f);
  // Adding a NaN changes nothing and does not create the key, as the last check of this test
  // confirms.
  EXPECT_EQ(store.AddFloat("not a number", std::nan("")), 0.0f);
  store.Commit();
  EXPECT_FALSE(store.HasPendingWrites());
  PrefStore reread(file);
  EXPECT_EQ(reread.GetInt("near the top"), INT_MAX);
  EXPECT_EQ(reread.GetInt("near the bottom"), INT_MIN);
  EXPECT_EQ(reread.GetInt("was text"), 3);
  EXPECT_EQ(reread.GetFloat("was int"), 0.5f);
  EXPECT_FALSE(reread.HasKey("not a number"));
}

// Another process holds the file's write lock: commits give up at once (a frame never waits
// for the file), keep their changes and land them once the lock is gone.
TEST_F(PrefStoreTest, AFileLockedByAnotherProcessNeverHoldsAFrame) {
  { PrefStore(file).SetInt("level", 1); }
  // The child reports through the first pipe that it holds the lock; the parent asks for its
  // release through the second.
  int locked[2], release[2];
  ASSERT_EQ(pipe(locked), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(60);
    close(locked[0]);
    close(release[1]);
    // A bare connection, because the child has to keep a transaction open for as long as the
    // parent wants.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The parent opens its store meanwhile, which may hold the file for a moment: wait for it
    // rather than report a lock that was never taken.
    sqlite3_busy_timeout(db, 10000);
    const bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    (void)!write(locked[1], ok ? "y" : "n", 1);
    char byte;
    (void)!read(release[0], &byte, 1);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
  }
  close(locked[1]);
  close(release[0]);
  PrefStore store(file);
  char byte = 0;
  ASSERT_EQ(read(locked[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  // Forty frames with pending writes. A commit that waited for the lock would wait a quarter
  // of a second (ten seconds in all); the bound is half that, so only waiting fails it, not a
  // slow machine.
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 40; ++frame) {
    store.SetInt("level", 2 + frame);
    store.AddInt("TotalPickUps", 1);
    store.Commit();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0);
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_EQ(ErrorLines(), 1) << "a failure streak is logged once";

  (void)!write(release[1], "x", 1);
  close(release[1]);
  int status = 0;
  // Once the child has exited its lock is certainly gone, so the single commit that follows has to
  // succeed.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  store.Commit();
  EXPECT_FALSE(store.HasPendingWrites());
  PrefStore reread(file);
  // The last of the forty frames set 2 + 39 = 41, and the forty additions of 1 survived the failed
  // commits.
  EXPECT_EQ(reread.GetInt("level"), 41);
  EXPECT_EQ(reread.GetInt("TotalPickUps"), 40);
}
