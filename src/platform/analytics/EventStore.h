#pragma once
// Where logged events end up: the SQLite table
//   events(id INTEGER PRIMARY KEY, at TEXT, name TEXT, params TEXT)
// in <data folder>/analytics.db (or in memory), `at` in UTC (ISO 8601), `params` a JSON object of
// the event's string parameters. Anyone can read it while the game runs:
//   sqlite3 analytics.db 'select * from events'
// Safe to use from more than one thread.

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/EventParam.h"

struct sqlite3;
struct sqlite3_stmt;

namespace analytics {

class EventStore {
public:
  struct Row {
    long long id = 0;
    std::string at;
    std::string name;
    std::string params;
  };

  EventStore() = default;
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Opens (creating when needed) the file, or an in-memory store for an empty path. False (with
  // an error line) when the file cannot be opened or written.
  bool Open(const std::filesystem::path& file);
  bool IsOpen() const;
  void Close();
  const std::filesystem::path& File() const { return file_; }

  bool Append(const std::string& name, const std::vector<EventParam>& params);
  std::vector<Row> Rows() const;

private:
  void CloseLocked();

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::filesystem::path file_;
};

} // namespace analytics
