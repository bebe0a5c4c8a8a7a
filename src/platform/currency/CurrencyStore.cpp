#include "platform/currency/CurrencyStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace currency {
namespace {

using engine::Log;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS currency(name TEXT PRIMARY KEY, amount INTEGER NOT NULL)";
constexpr const char* kSelect = "SELECT amount, typeof(amount) FROM currency WHERE name = ?1";
constexpr const char* kReplace =
    "INSERT INTO currency(name, amount) VALUES(?1, ?2) "
    "ON CONFLICT(name) DO UPDATE SET amount = excluded.amount";
// An addition is made to what the file holds when it runs, in one statement, so what another
// process added in between is kept. ?2: the amount when none is stored yet (starting + delta,
// already within bounds); ?3: the maximum; ?4: the delta. An amount that is not a whole number
// counts as 0, as it reads.
constexpr const char* kAdd =
    "INSERT INTO currency(name, amount) VALUES(?1, ?2) "
    "ON CONFLICT(name) DO UPDATE SET amount = max(0, min(?3, "
    "CASE typeof(currency.amount) WHEN 'integer' THEN currency.amount ELSE 0 END + ?4)) "
    "RETURNING amount";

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

int MaximumOf(const std::string& name) {
  return SettingsOf(name).maximum.value_or(std::numeric_limits<int>::max());
}

// What the store may hold for `amount`: never below zero, never above the maximum.
int Clamp(const std::string& name, std::int64_t amount) {
  if (amount < 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(amount, MaximumOf(name)));
}

bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// The amounts of one preference store's file. Every change is a statement of its own that
// reaches the file at once; one that cannot (the file is locked by another process, the disk
// is full) stays queued, in order, and is tried again at the store's next commit. Reads go to
// the file, unless changes to that currency are still queued.
class CurrencyBook final : public engine::PrefStore::Attachment {
public:
  explicit CurrencyBook(engine::PrefStore& store) : store_(store) {}
  ~CurrencyBook() override { Closing(); }

  int Get(const std::string& name) {
    if (sqlite3* db = store_.Database(); db && !Queued(name)) {
      if (const auto stored = Read(db, name)) {
        if (*stored) amounts_[name] = **stored;
        else amounts_.erase(name);
      }
    }
    const auto it = amounts_.find(name);
    // Clamped again in case the maximum was configured after the amount was read.
    return Clamp(name, it != amounts_.end() ? it->second : SettingsOf(name).starting);
  }

  void Set(const std::string& name, int amount) {
    const int stored = Clamp(name, amount);
    amounts_[name] = stored;
    Change(Op{name, true, stored});
  }

  int Add(const std::string& name, std::int64_t delta) {
    // What this run expects; the file's answer replaces it once the addition has landed.
    amounts_[name] = Clamp(name, std::int64_t(Get(name)) + delta);
    Change(Op{name, false, delta});
    return Clamp(name, amounts_[name]);
  }

  void Flush(sqlite3* db) override {
    while (!queue_.empty() && db) {
      if (!Run(db, queue_.front())) return;
      queue_.pop_front();
      db = store_.Database();
    }
  }

  bool HasPendingWrites() const override { return !queue_.empty(); }

  void Closing() override {
    sqlite3_finalize(select_);
    sqlite3_finalize(replace_);
    sqlite3_finalize(add_);
    select_ = replace_ = add_ = nullptr;
    prepared_ = nullptr;
  }

private:
  struct Op {
    std::string name;
    bool replace = false;
    std::int64_t value = 0; // the amount (replace) or the delta (add)
  };

  bool Queued(const std::string& name) const {
    for (const Op& op : queue_)
      if (op.name == name) return true;
    return false;
  }

  void Change(Op op) {
    // In memory only (no file): the amounts above are all there is.
    if (!store_.Database()) return;
    queue_.push_back(std::move(op));
    Flush(store_.Database());
  }

  bool Prepare(sqlite3* db) {
    if (prepared_ == db) return true;
    Closing();
    if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, kSelect, -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, kReplace, -1, &replace_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, kAdd, -1, &add_, nullptr) != SQLITE_OK) {
      Closing();
      return false;
    }
    prepared_ = db;
    return true;
  }

  // Logs a failure once per kind (the same one comes back at every retry).
  void Failed(sqlite3* db, const std::string& what) {
    const int code = sqlite3_extended_errcode(db);
    if (failuresLogged_.insert(code).second)
      Log::Error("Currency store cannot " + what + " (" + sqlite3_errmsg(db) + "); will retry");
  }

  // The stored amount (nothing inside: none stored), or nothing when the file cannot be read.
  std::optional<std::optional<int>> Read(sqlite3* db, const std::string& name) {
    if (!Prepare(db)) {
      Failed(db, "read " + name);
      return std::nullopt;
    }
    sqlite3_bind_text(select_, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select_);
    std::optional<std::optional<int>> result;
    if (rc == SQLITE_ROW) {
      const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
      std::int64_t amount = 0;
      if (type == "integer" || type == "real") amount = sqlite3_column_int64(select_, 0);
      if (type != "integer" && oddLogged_.insert(name).second)
        Log::Error("Currency store: the amount of " + name + " is stored as " + type + ", not a whole number; it counts as " +
                   std::to_string(Clamp(name, amount)));
      result = std::optional<int>(Clamp(name, amount));
    } else if (rc == SQLITE_DONE) {
      result = std::optional<int>();
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Failed(db, "read " + name);
    const bool damaged = rc != SQLITE_ROW && rc != SQLITE_DONE && IsDamage(sqlite3_errcode(db));
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    if (damaged && store_.MendDamage(sqlite3_errmsg(db))) return Read(store_.Database(), name);
    return result;
  }

  // One queued change; false (logged) when it did not reach the file.
  bool Run(sqlite3* db, const Op& op) {
    bool ok = Prepare(db);
    std::optional<int> landed;
    if (ok) {
      sqlite3_stmt* stmt = op.replace ? replace_ : add_;
      sqlite3_bind_text(stmt, 1, op.name.data(), static_cast<int>(op.name.size()), SQLITE_STATIC);
      if (op.replace) {
        sqlite3_bind_int64(stmt, 2, op.value);
      } else {
        sqlite3_bind_int64(stmt, 2, Clamp(op.name, std::int64_t(SettingsOf(op.name).starting) + op.value));
        sqlite3_bind_int64(stmt, 3, MaximumOf(op.name));
        sqlite3_bind_int64(stmt, 4, op.value);
      }
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        landed = Clamp(op.name, sqlite3_column_int64(stmt, 0));
        rc = sqlite3_step(stmt);
      }
      ok = rc == SQLITE_DONE;
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
    if (!ok) {
      Failed(db, "save " + op.name);
      if (IsDamage(sqlite3_errcode(db)) && store_.MendDamage(sqlite3_errmsg(db))) return Run(store_.Database(), op);
      return false;
    }
    if (!failuresLogged_.empty()) Log::Debug("Currency store saves again");
    failuresLogged_.clear();
    // The file's own answer: it includes what anyone else added.
    if (landed && !Queued(op.name, 1)) amounts_[op.name] = *landed;
    return true;
  }

  // Whether `name` has changes queued after the first `skip` entries.
  bool Queued(const std::string& name, std::size_t skip) const {
    for (std::size_t i = skip; i < queue_.size(); ++i)
      if (queue_[i].name == name) return true;
    return false;
  }

  engine::PrefStore& store_;
  sqlite3* prepared_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* replace_ = nullptr;
  sqlite3_stmt* add_ = nullptr;
  std::map<std::string, int> amounts_; // the last amount known per currency
  std::deque<Op> queue_;                // changes that have not reached the file yet, in order
  std::set<int> failuresLogged_;
  std::set<std::string> oddLogged_;
};

CurrencyBook& Book() {
  engine::PrefStore& store = engine::Prefs::Store();
  return static_cast<CurrencyBook&>(
      store.Attached("currency", [&store] { return std::make_unique<CurrencyBook>(store); }));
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

int CurrencyStore::Get(const std::string& name) { return Book().Get(name); }

void CurrencyStore::Set(const std::string& name, int amount) { Book().Set(name, amount); }

int CurrencyStore::Add(const std::string& name, std::int64_t delta) { return Book().Add(name, delta); }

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
