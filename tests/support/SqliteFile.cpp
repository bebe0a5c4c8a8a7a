/*
 * Opens an existing database and sends every statement through Run, which prepares, binds, steps
 * and finalizes it. Rows and Exec call it directly, and Scalar goes through Rows. Failures are
 * reported without stopping the test, which carries on with an empty result or false.
 */
#include "support/SqliteFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {
namespace {

// Runs one statement, collecting its rows; false when it fails.
bool Run(sqlite3* db, const std::string& sql, const std::vector<std::string>& params,
         std::vector<SqliteFile::Row>* rows) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    return false;
  }
  // SQLite numbers parameters from 1. SQLITE_STATIC makes it read the strings in place, which
  // works because they outlive the statement.
  for (std::size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].data(), static_cast<int>(params[i].size()), SQLITE_STATIC);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    SqliteFile::Row row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const auto* text = sqlite3_column_text(stmt, c);
      // The pointer is null for an SQL NULL. The explicit length keeps text with zero bytes whole.
      row.push_back(text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)))
                         : std::string("NULL"));
    }
    if (rows) rows->push_back(std::move(row));
  }
  // The message is read before finalizing, while it still belongs to this statement.
  if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

} // namespace

SqliteFile::SqliteFile(const std::filesystem::path& file) {
  // Without the create flag a missing file is an error instead of a new, empty database.
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
  // Waits up to two seconds for a lock held by another connection, such as the store under test.
  sqlite3_busy_timeout(db_, 2000);
}

SqliteFile::~SqliteFile() { sqlite3_close_v2(db_); }

std::vector<SqliteFile::Row> SqliteFile::Rows(const std::string& sql, const std::vector<std::string>& params) {
  std::vector<Row> rows;
  // Rows read before an error are dropped, so a caller never sees part of a result.
  if (!Run(db_, sql, params, &rows)) rows.clear();
  return rows;
}

std::string SqliteFile::Scalar(const std::string& sql, const std::vector<std::string>& params) {
  const std::vector<Row> rows = Rows(sql, params);
  return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

bool SqliteFile::Exec(const std::string& sql, const std::vector<std::string>& params) {
  return Run(db_, sql, params, nullptr);
}

} // namespace testsupport
