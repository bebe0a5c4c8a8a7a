#pragma once
// The preference store: integers, floats and strings under string keys, one value per key,
// kept in SQLite at <data-dir>/prefs.db (table prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL,
// value NOT NULL), type 'int' | 'float' | 'string', WAL journal).
//
// Writes land in memory at once (a read returns the last write) and reach the file when
// Commit() runs: the engine commits at the end of every frame, Save() commits at once, and
// Close() commits before closing. A crash loses at most the writes since the last commit.
// Counts (AddInt, AddFloat) are added in the file itself at commit, so an addition made by
// another process in between is kept rather than overwritten.
//
// A frame never waits for the file: a commit that finds it locked by another process gives up
// at once and the changes stay pending for the next commit (the next frame).
//
// A damaged file (a page that cannot be read) is found when the store opens: every row that can
// still be read is copied into a fresh file that takes its place, the damaged one is kept beside
// it as <file>.damaged-<time>, and one error line says so. Damage found later, by a commit, is
// mended the same way once per run, and the store then writes back everything it holds.
//
// Game code uses the static facade `Prefs` (Prefs.h); this class is the store behind it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
public:
  using Value = std::variant<int, float, std::string>;

  // Something else kept in this store's file (the currency amounts), with writes of its own.
  // The store offers it every commit to land what it still holds, and tells it before the
  // database handle goes (to finalize its statements).
  class Attachment {
  public:
    virtual ~Attachment() = default;
    // Writes what is still pending (each a statement of its own); called at every commit.
    virtual void Flush(sqlite3* db) = 0;
    virtual bool HasPendingWrites() const = 0;
    // The handle is about to close (or to be replaced by a mended file).
    virtual void Closing() = 0;
  };

  // Opens (creating when missing) <file>. On failure logs an error and keeps working in memory
  // only, so the game still plays (progress of that run is not kept). A file that is not a
  // database is left untouched on disk.
  explicit PrefStore(const std::filesystem::path& file);
  // An in-memory store that never touches the disk (tests, or no data folder).
  PrefStore();
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  bool HasKey(const std::string& key) const;
  // A key that is absent, or holds a value of another type, yields `fallback`.
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  std::optional<Value> Get(const std::string& key) const;

  // A write replaces whatever the key held, whatever its type.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Adds to the count under `key` and returns the new value; in the file the addition is made
  // to whatever the file holds at commit. An int sum saturates at the int range; a key holding
  // another type (or nothing) counts from 0. A delta that is not finite is refused (logged).
  int AddInt(const std::string& key, std::int64_t delta);
  float AddFloat(const std::string& key, double delta);

  // Writes every change since the last commit in one transaction. Cheap when nothing changed.
  // When the transaction fails it is rolled back and the changes stay pending for the next try.
  void Commit();
  bool HasPendingWrites() const;
  // Commits and closes the file; the values stay readable and later writes stay in memory.
  // The last commit may wait a moment for a file another process holds (the run is ending).
  void Close();
  bool IsPersistent() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }
  // The open database, shared with the currency store (same file); null when in memory only.
  sqlite3* Database() const { return db_; }
  // Distinct for every store made in this run, so a cache tied to one store can tell that the
  // store was replaced (an address could be reused by the next store).
  std::uint64_t Id() const { return id_; }

  // The attachment under `name`, made by `make` on first use; lives as long as this store.
  Attachment& Attached(const std::string& name, const std::function<std::unique_ptr<Attachment>()>& make);
  // A statement on the file found it damaged: mends the file (once per run, as at opening).
  // True when the store has a usable file again.
  bool MendDamage(const std::string& reason);

private:
  bool Open();
  bool LoadAll();
  // PRAGMA quick_check: empty when every page of every table and index reads, else what is wrong.
  std::string Intact();
  // Copies the readable rows into a fresh file that takes this one's place; the damaged file
  // is kept aside. Logs once. True when a usable file is open afterwards.
  bool Mend(const std::string& reason);
  // One transaction with every pending change; the error text when it failed, else empty.
  std::string WriteChanges(int& code);
  void Write(const std::string& key, Value value);
  void CloseDatabase();
  // Renames a damaged file (and its journal files) to <file>.damaged-<time>; empty on failure.
  static std::filesystem::path MoveAside(const std::filesystem::path& file);

  std::filesystem::path file_;
  std::uint64_t id_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::map<std::string, Value> values_;
  // Keys written or deleted since the last commit (absent from values_ = deleted).
  std::set<std::string> dirty_;
  // DeleteAll ran since the last commit: the commit empties the table first.
  bool clearAll_ = false;
  // The last commit failed; the next failure is not logged again (the engine retries every frame).
  bool commitFailing_ = false;
  // Counts added since the last commit (keys not in dirty_), and the statements that add them.
  std::map<std::string, std::variant<std::int64_t, double>> adds_;
  sqlite3_stmt* addInt_ = nullptr;
  sqlite3_stmt* addFloat_ = nullptr;
  std::vector<std::pair<std::string, std::unique_ptr<Attachment>>> attachments_;
  bool mended_ = false; // damage found while running is mended once
};

} // namespace engine
