#pragma once
// A second, independent connection to a database file, so tests see what really reached the
// disk rather than what a store holds in memory.

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace testsupport {

class SqliteFile {
public:
  explicit SqliteFile(const std::filesystem::path& file);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  using Row = std::vector<std::string>;
  // Every row of `sql` with `params` bound to ?1, ?2, ...; each column as text, NULL as "NULL".
  // A failing statement fails the current test and returns no rows.
  std::vector<Row> Rows(const std::string& sql, const std::vector<std::string>& params = {});
  // The first column of the first row, or "" when there is none.
  std::string Scalar(const std::string& sql, const std::vector<std::string>& params = {});
  // Runs `sql`; false (with the reason in the test output) when it fails.
  bool Exec(const std::string& sql, const std::vector<std::string>& params = {});

private:
  sqlite3* db_ = nullptr;
};

} // namespace testsupport
