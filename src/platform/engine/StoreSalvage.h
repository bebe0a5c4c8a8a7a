#pragma once
// Copies what can still be read of a damaged SQLite file into a fresh one: the schema's tables
// (and their own indexes, rebuilt from the rows), then every row that reads, table by table. A
// row on a page that cannot be read is stepped over and the copy goes on after it, so one bad
// page costs only the rows on that page.

#include <filesystem>
#include <string>

namespace engine {

class StoreSalvage {
public:
  struct Result {
    bool schemaRead = false; // false: nothing could be read (the fresh file has no tables)
    long long rowsCopied = 0;
    long long unreadableSpans = 0; // runs of rows stepped over
  };

  // Reads `damaged` (never changing it) and writes `fresh` (replaced when it exists).
  static Result Copy(const std::filesystem::path& damaged, const std::filesystem::path& fresh);
};

} // namespace engine
