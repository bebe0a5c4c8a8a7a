/*
 * Writes events as rows of a SQLite table and reads them back. Open sets up the connection, the
 * table and one prepared insert, which Append reuses until Close. A single mutex guards the
 * connection and the statement; CloseLocked expects its caller to hold it already.
 */
#include "platform/analytics/EventStore.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace analytics {
namespace {

bool Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  engine::Log::Error(std::string("analytics store: ") + (error ? error : "statement failed"));
  // SQLite allocates the message, so it must be released with sqlite3_free, which accepts null.
  sqlite3_free(error);
  return false;
}

std::string Column(sqlite3_stmt* s, int i) {
  const unsigned char* text = sqlite3_column_text(s, i);
  // An SQL NULL comes back as a null pointer, which std::string must not be built from.
  return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

EventStore::~EventStore() { Close(); }

bool EventStore::Open(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  // Opening again first releases the earlier connection and statement, which would otherwise leak.
  CloseLocked();
  const std::string name = file.empty() ? ":memory:" : file.string();
  if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    engine::Log::Error("analytics store: cannot open " + name + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    // SQLite usually hands back a connection even when opening fails; it carries the error text
    // read above and still has to be closed.
    CloseLocked();
    return false;
  }
  // Waits up to 2000 ms for a lock held by another connection, such as a tool reading the file,
  // before a statement fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  // Write-ahead logging lets other processes read while the game writes; an in-memory store has no
  // use for it.
  if (!file.empty() && !Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;")) {
    CloseLocked();
    return false;
  }
  // The table must come first, because preparing an insert into a missing table fails.
  if (!Exec(db_, "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, at TEXT, name TEXT, params TEXT)") ||
      sqlite3_prepare_v2(db_,
                         "INSERT INTO events(at, name, params) VALUES(strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), ?1, ?2)",
                         -1, &insert_, nullptr) != SQLITE_OK) {
    engine::Log::Error("analytics store: cannot prepare " + name);
    CloseLocked();
    return false;
  }
  file_ = file;
  return true;
}

bool EventStore::IsOpen() const {
  std::lock_guard lock(mutex_);
  return db_ != nullptr;
}

void EventStore::Close() {
  std::lock_guard lock(mutex_);
  CloseLocked();
}

void EventStore::CloseLocked() {
  // The statement goes before the connection: sqlite3_close refuses with SQLITE_BUSY while a
  // prepared statement remains.
  if (insert_) sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  file_.clear();
}

bool EventStore::Append(const std::string& name, const std::vector<EventParam>& params) {
  nlohmann::json object = nlohmann::json::object();
  // A repeated parameter name keeps its last value: a=1 followed by a=2 is stored as {"a":"2"}.
  for (const EventParam& p : params) object[p.name] = p.value;
  // Text that is not valid UTF-8 is stored with replacement characters rather than refused.
  const std::string json = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard lock(mutex_);
  // A null statement means the store is closed; the event is then refused without a log line.
  if (!insert_) return false;
  sqlite3_reset(insert_);
  sqlite3_bind_text(insert_, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 2, json.data(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
  const bool ok = sqlite3_step(insert_) == SQLITE_DONE;
  if (!ok) engine::Log::Error(std::string("analytics store: cannot write an event: ") + sqlite3_errmsg(db_));
  // Resetting ends the finished insert and readies it for reuse, after the error text has been
  // read. Clearing the bindings then frees the text copies made by SQLITE_TRANSIENT.
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  return ok;
}

std::vector<EventStore::Row> EventStore::Rows() const {
  std::vector<Row> rows;
  std::lock_guard lock(mutex_);
  if (!db_) return rows;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT id, at, name, params FROM events ORDER BY id", -1, &s, nullptr) != SQLITE_OK) return rows;
  while (sqlite3_step(s) == SQLITE_ROW) rows.push_back({sqlite3_column_int64(s, 0), Column(s, 1), Column(s, 2), Column(s, 3)});
  sqlite3_finalize(s);
  return rows;
}

} // namespace analytics
