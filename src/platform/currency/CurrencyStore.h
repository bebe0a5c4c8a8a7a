#pragma once
// The currency store: a whole amount per currency name (the game has one, "currency", the
// coin balance). Amounts live in the preference store's database file, table
// currency(name TEXT PRIMARY KEY, amount INTEGER NOT NULL); every change reaches the file at
// once in its own statement, independent of the preference store's commit schedule. An
// addition (Add) is made by the file itself, so what another process added is never
// overwritten. A change the file refuses for now (locked by another process, disk full) is
// kept, in order, and tried again at every commit of the preference store; each kind of
// failure is logged once. Reads go to the file. When the preference store runs in memory
// only, so do the amounts.
//
// Each currency has a starting amount (what a read gives before the first write) and an
// optional maximum, set in code or loaded from assets/Currency.json:
//   {"currencies": {"currency": {"starting": 0, "maximum": 999999}}}

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace currency {

class CurrencyStore {
public:
  // The last amount written; before any write, the configured starting amount (0 unconfigured).
  static int Get(const std::string& name);
  // Replaces the amount: below zero stores 0, above the configured maximum stores the maximum.
  static void Set(const std::string& name, int amount);
  // Adds `delta` (may be negative) to the stored amount, kept within 0 and the maximum, and
  // returns the new amount.
  static int Add(const std::string& name, std::int64_t delta);

  // Starting amount and maximum of one currency; a negative starting amount counts as 0 and a
  // starting amount above the maximum as the maximum. A negative maximum is refused (logged).
  static void Configure(const std::string& name, int startingAmount, std::optional<int> maximum);
  // Applies every currency in the file; an entry with bad data is logged and keeps its previous
  // settings. False when the file cannot be read or is not the expected shape.
  static bool LoadConfig(const std::filesystem::path& file);
  // Forgets every configuration (tests).
  static void ResetConfig();
};

} // namespace currency
