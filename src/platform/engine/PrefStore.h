#pragma once
// The preference store: integers, floats and strings under string keys, one value per key,
// kept in SQLite at <data-dir>/prefs.db (table prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL,
// value NOT NULL), type 'int' | 'float' | 'string', WAL journal).
//
// Writes land in memory at once (a read returns the last write) and reach the file when
// Commit() runs: the engine commits at the end of every frame, Save() commits at once, and
// Close() commits before closing. A crash loses at most the writes since the last commit.
//
// Game code uses the static facade `Prefs` (Prefs.h); this class is the store behind it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
public:
  using Value = std::variant<int, float, std::string>;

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

  // Writes every change since the last commit in one transaction. Cheap when nothing changed.
  // When the transaction fails it is rolled back and the changes stay pending for the next try.
  void Commit();
  bool HasPendingWrites() const;
  // Commits and closes the file; the values stay readable and later writes stay in memory.
  void Close();
  bool IsPersistent() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }
  // The open database, shared with the currency store (same file); null when in memory only.
  sqlite3* Database() const { return db_; }
  // Distinct for every store made in this run, so a cache tied to one store can tell that the
  // store was replaced (an address could be reused by the next store).
  std::uint64_t Id() const { return id_; }

private:
  bool Open();
  bool LoadAll();
  // One transaction with every pending change; the error text when it failed, else empty.
  std::string WriteChanges();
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
};

} // namespace engine
