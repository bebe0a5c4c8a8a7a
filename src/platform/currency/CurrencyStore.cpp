#include "platform/currency/CurrencyStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace currency {
namespace {

using engine::Log;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS currency(name TEXT PRIMARY KEY, amount INTEGER NOT NULL)";
constexpr const char* kSelect = "SELECT amount FROM currency WHERE name = ?1";
constexpr const char* kUpsert =
    "INSERT INTO currency(name, amount) VALUES(?1, ?2) "
    "ON CONFLICT(name) DO UPDATE SET amount = excluded.amount";

struct Settings {
  int starting = 0;
  std::optional<int> maximum;
};

std::map<std::string, Settings>& Config() {
  static std::map<std::string, Settings> config;
  return config;
}

Settings SettingsOf(const std::string& name) {
  const auto it = Config().find(name);
  return it == Config().end() ? Settings{} : it->second;
}

// What the store may hold for `amount`: never below zero, never above the maximum.
int Clamp(const std::string& name, std::int64_t amount) {
  const Settings s = SettingsOf(name);
  if (amount < 0) return 0;
  if (s.maximum && amount > *s.maximum) return *s.maximum;
  return static_cast<int>(std::min<std::int64_t>(amount, std::numeric_limits<int>::max()));
}

// Amounts read or written during the current preference store's life. They are the amounts
// themselves while that store has no database, and a read cache in front of the file while it
// has one. Tied to the store's id: a replaced store (another data folder, a test) starts clean.
struct Amounts {
  std::uint64_t storeId = 0;
  std::map<std::string, int> byName;
};

std::map<std::string, int>& AmountsOf(const engine::PrefStore& store) {
  static Amounts amounts;
  if (amounts.storeId != store.Id()) {
    amounts.storeId = store.Id();
    amounts.byName.clear();
  }
  return amounts.byName;
}

class Statement {
public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK)
      sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

private:
  sqlite3_stmt* stmt_ = nullptr;
};

void LogDatabaseError(sqlite3* db, const std::string& what) {
  Log::Error("Currency store cannot " + what + " (" + sqlite3_errmsg(db) + ")");
}

// The stored amount, or nothing when none has been stored (or it cannot be read).
std::optional<int> ReadStored(sqlite3* db, const std::string& name) {
  Statement select(db, kSelect);
  if (!select.get()) {
    LogDatabaseError(db, "read " + name);
    return std::nullopt;
  }
  sqlite3_bind_text(select.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(select.get());
  if (rc == SQLITE_ROW) return Clamp(name, sqlite3_column_int64(select.get(), 0));
  if (rc != SQLITE_DONE) LogDatabaseError(db, "read " + name);
  return std::nullopt;
}

void WriteStored(sqlite3* db, const std::string& name, int amount) {
  Statement upsert(db, kUpsert);
  if (upsert.get()) {
    sqlite3_bind_text(upsert.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert.get(), 2, amount);
    if (sqlite3_step(upsert.get()) == SQLITE_DONE) return;
  }
  LogDatabaseError(db, "save " + name + "; the amount is kept for this run only");
}

// An int from the settings file, or nothing (logged) when the value is not a whole number
// in range.
std::optional<int> ReadInt(const nlohmann::json& value, const std::string& where) {
  constexpr auto kMax = std::numeric_limits<int>::max();
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) return value.get<int>();
  } else if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= kMax) return static_cast<int>(v);
  }
  Log::Error("Currency settings: " + where + " must be a whole number, not " + value.dump());
  return std::nullopt;
}

} // namespace

int CurrencyStore::Get(const std::string& name) {
  engine::PrefStore& store = engine::Prefs::Store();
  std::map<std::string, int>& amounts = AmountsOf(store);
  // Clamped again in case the maximum was configured after the amount was read.
  if (const auto it = amounts.find(name); it != amounts.end()) return Clamp(name, it->second);
  if (sqlite3* db = store.Database()) {
    if (const auto stored = ReadStored(db, name)) {
      amounts[name] = *stored;
      return *stored;
    }
  }
  return Clamp(name, SettingsOf(name).starting);
}

void CurrencyStore::Set(const std::string& name, int amount) {
  engine::PrefStore& store = engine::Prefs::Store();
  const int stored = Clamp(name, amount);
  if (sqlite3* db = store.Database()) WriteStored(db, name, stored);
  AmountsOf(store)[name] = stored;
}

void CurrencyStore::Configure(const std::string& name, int startingAmount, std::optional<int> maximum) {
  if (maximum && *maximum < 0) {
    Log::Error("Currency " + name + ": maximum " + std::to_string(*maximum) + " is below zero; settings unchanged");
    return;
  }
  Settings s;
  s.maximum = maximum;
  s.starting = std::max(startingAmount, 0);
  if (maximum) s.starting = std::min(s.starting, *maximum);
  Config()[name] = s;
}

bool CurrencyStore::LoadConfig(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Error("Currency settings " + file.string() + " cannot be read");
    return false;
  }
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("currencies") || !root["currencies"].is_object()) {
    Log::Error("Currency settings " + file.string() + " is not an object with a \"currencies\" object");
    return false;
  }
  for (const auto& [name, entry] : root["currencies"].items()) {
    if (!entry.is_object()) {
      Log::Error("Currency settings: " + name + " must be an object");
      continue;
    }
    Settings s = SettingsOf(name);
    bool ok = true;
    for (const auto& [field, value] : entry.items()) {
      if (field == "starting") {
        const auto v = ReadInt(value, name + ".starting");
        ok = ok && v.has_value();
        if (v) s.starting = *v;
      } else if (field == "maximum") {
        if (value.is_null()) {
          s.maximum.reset();
        } else {
          const auto v = ReadInt(value, name + ".maximum");
          ok = ok && v.has_value();
          if (v) s.maximum = *v;
        }
      } else {
        Log::Warning("Currency settings: " + name + " has an unknown field " + field);
      }
    }
    // A half-valid entry is not applied: a maximum without its starting amount (or the
    // other way round) could change a balance the designer did not mean to.
    if (ok) Configure(name, s.starting, s.maximum);
  }
  return true;
}

void CurrencyStore::ResetConfig() { Config().clear(); }

} // namespace currency
