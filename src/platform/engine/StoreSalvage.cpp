/*
 * Rebuilds a database by reading the schema first, then making each table and filling it row by
 * row, and making the indexes last. CopyTable reads in rowid order until a step fails, then probes
 * higher rowids for a place where reading works again. Failures on single tables or rows do not
 * end the whole copy; an unreadable schema does.
 */
#include "platform/engine/StoreSalvage.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <system_error>
#include <vector>

namespace engine {
namespace {

struct Db {
  sqlite3* db = nullptr;
  // SQLite can return a handle even when opening fails, so it is closed in either case; closing
  // null does nothing.
  ~Db() { sqlite3_close_v2(db); }
};

struct Stmt {
  sqlite3_stmt* s = nullptr;
  // A failed prepare leaves `s` null, which callers test before use.
  Stmt(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr); }
  ~Stmt() { sqlite3_finalize(s); }
};

// Doubles inner quotes, so a\"b becomes \"a\"\"b\" and stays one identifier.
std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string Text(sqlite3_stmt* s, int column) {
  const auto* t = sqlite3_column_text(s, column);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
           : std::string();
}

struct SchemaEntry {
  std::string type, name, sql;
};

// Rows of one table, in rowid order, stepping over rows that cannot be read.
void CopyTable(sqlite3* from, sqlite3* to, const std::string& table, StoreSalvage::Result& result) {
  // Column 0 is the rowid used to restart the read, so table columns begin at 1. A table without
  // rowids fails to prepare and gets no rows.
  Stmt read(from, "SELECT rowid, * FROM " + Quoted(table) + " WHERE rowid >= ?1 ORDER BY rowid");
  if (!read.s) return;
  const int columns = sqlite3_column_count(read.s) - 1;
  std::string sql = "INSERT OR IGNORE INTO " + Quoted(table) + " VALUES(";
  for (int i = 0; i < columns; ++i) sql += i ? ",?" : "?";
  Stmt write(to, sql + ")");
  if (!write.s) return;

  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t from_rowid = kMin;
  for (;;) {
    sqlite3_reset(read.s);
    sqlite3_bind_int64(read.s, 1, from_rowid);
    // Starting just below the restart point keeps it first in line for probing; the smallest value
    // is kept as it is because subtracting 1 would overflow.
    std::int64_t last = from_rowid == kMin ? kMin : from_rowid - 1;
    int rc;
    while ((rc = sqlite3_step(read.s)) == SQLITE_ROW) {
      last = sqlite3_column_int64(read.s, 0);
      for (int i = 0; i < columns; ++i) sqlite3_bind_value(write.s, i + 1, sqlite3_column_value(read.s, i + 1));
      // An ignored insert also ends with SQLITE_DONE, so the change count decides whether a row
      // was copied.
      if (sqlite3_step(write.s) == SQLITE_DONE && sqlite3_changes(to) == 1) ++result.rowsCopied;
      sqlite3_reset(write.s);
      sqlite3_clear_bindings(write.s);
    }
    if (rc == SQLITE_DONE) return;
    ++result.unreadableSpans;
    // Rowids the game makes start at 1: nothing read yet means looking from there.
    if (last < 0) last = 0;
    // A page could not be read: find the first rowid after `last` that can be reached, one by
    // one for a page's worth of rows, then in growing steps.
    bool found = false;
    std::int64_t step = 1;
    // If rows up to 120 were read and 121 to 150 cannot be, the probes try 121, 122 and so on
    // until 151 answers on the 31st. After 1000 failed probes the step doubles each time, and 2000
    // failures end the table.
    for (int probes = 0; probes < 2000 && !found; ++probes) {
      if (last == kMax) return;
      const std::int64_t probe = last < kMax - step ? last + step : kMax;
      sqlite3_reset(read.s);
      sqlite3_bind_int64(read.s, 1, probe);
      rc = sqlite3_step(read.s);
      // No rows remain at or above the probe, so the table is finished.
      if (rc == SQLITE_DONE) return;
      if (rc == SQLITE_ROW) {
        from_rowid = sqlite3_column_int64(read.s, 0);
        found = true;
      } else if (probes >= 1000 && step < (std::int64_t(1) << 62)) {
        step *= 2;
      } else if (probes < 1000) {
        step += 1;
      }
      if (probe == kMax && !found) return;
    }
    if (!found) return;
  }
}

} // namespace

StoreSalvage::Result StoreSalvage::Copy(const std::filesystem::path& damaged, const std::filesystem::path& fresh) {
  Result result;
  std::error_code ec;
  std::filesystem::remove(fresh, ec);
  Db from, to;
  if (sqlite3_open_v2(fresh.c_str(), &to.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return result;
  if (sqlite3_open_v2(damaged.c_str(), &from.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return result;

  std::vector<SchemaEntry> schema;
  {
    // SQLite refuses to create objects with its reserved prefix, and automatic indexes have no SQL
    // to run.
    Stmt s(from.db, "SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%'");
    if (!s.s) return result;
    int rc;
    while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) schema.push_back({Text(s.s, 0), Text(s.s, 1), Text(s.s, 2)});
    if (rc != SQLITE_DONE) return result;
  }
  result.schemaRead = true;
  // One transaction spares a separate commit for each row.
  sqlite3_exec(to.db, "BEGIN", nullptr, nullptr, nullptr);
  for (const SchemaEntry& e : schema)
    if (e.type == "table" && sqlite3_exec(to.db, e.sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
      CopyTable(from.db, to.db, e.name, result);
  // Indexes of their own (not those of a key) are made again from the copied rows.
  for (const SchemaEntry& e : schema)
    if (e.type == "index") sqlite3_exec(to.db, e.sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(to.db, "COMMIT", nullptr, nullptr, nullptr);
  return result;
}

} // namespace engine
