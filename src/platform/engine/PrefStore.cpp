#include "platform/engine/PrefStore.h"

#include <chrono>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/StoreSalvage.h"

namespace engine {
namespace {

// Kept as literals in one place: every value in them is bound, never spliced in.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kEraseAll = "DELETE FROM prefs";

// Counts are added to what the file holds: an int sum is kept in the int range, and a row that
// is absent or unreadable (or of another type) counts from 0.
constexpr const char* kAddInt =
    "INSERT INTO prefs(key, type, value) VALUES(?1, 'int', ?2) "
    "ON CONFLICT(key) DO UPDATE SET type = 'int', value = CASE "
    "WHEN prefs.type = 'int' AND typeof(prefs.value) = 'integer' "
    "THEN max(-2147483648, min(2147483647, prefs.value + ?3)) ELSE ?2 END "
    "RETURNING value";
constexpr const char* kAddFloat =
    "INSERT INTO prefs(key, type, value) VALUES(?1, 'float', ?2) "
    "ON CONFLICT(key) DO UPDATE SET type = 'float', value = CASE "
    "WHEN prefs.type = 'float' AND typeof(prefs.value) IN ('real', 'integer') "
    "THEN prefs.value + ?2 ELSE ?2 END "
    "RETURNING value";

// Opening may wait this long for another process that holds the file (start-up, not a frame).
// Once open, nothing waits: a locked file fails the commit at once and it is tried again at the
// next one.
constexpr int kOpenBusyTimeoutMs = 250;
// The run is ending: the last commit may wait this long rather than lose what it holds.
constexpr int kCloseBusyTimeoutMs = 2000;

constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

int SaturatedInt(std::int64_t v) { return static_cast<int>(std::clamp(v, kIntMin, kIntMax)); }

// Sums of pending deltas stay far from the int64 limits (anything past the int range saturates
// anyway).
std::int64_t SaturatedDelta(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kLimit = std::int64_t(1) << 40;
  return std::clamp(std::clamp(a, -kLimit, kLimit) + std::clamp(b, -kLimit, kLimit), -kLimit, kLimit);
}

bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// SQLite turns a NaN into NULL, which the NOT NULL column refuses and which would fail the
// whole commit. A NaN is therefore written as text holding its bit pattern ("nan:7fc00000"),
// so it reads back bit for bit like every other float (which SQLite keeps as an exact double).
constexpr std::string_view kNanPrefix = "nan:";

std::atomic<std::uint64_t> nextId{1};

std::string NanText(float value) {
  char digits[9] = {};
  const auto bits = std::bit_cast<std::uint32_t>(value);
  std::to_chars(digits, digits + 8, bits, 16);
  return std::string(kNanPrefix) + digits;
}

std::optional<float> ParseNanText(std::string_view text) {
  if (!text.starts_with(kNanPrefix)) return std::nullopt;
  text.remove_prefix(kNanPrefix.size());
  std::uint32_t bits = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  const float value = std::bit_cast<float>(bits);
  if (!std::isnan(value)) return std::nullopt;
  return value;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = sqlite3_column_text(stmt, column);
  const int size = sqlite3_column_bytes(stmt, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

// The stored row as a value of its declared type, or nothing when the row cannot be read
// (edited by hand, or written by something else).
std::optional<PrefStore::Value> ReadRow(const std::string& type, sqlite3_stmt* stmt, int column) {
  const int kind = sqlite3_column_type(stmt, column);
  if (type == "int") {
    if (kind != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return PrefStore::Value(static_cast<int>(v));
  }
  if (type == "float") {
    if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)
      return PrefStore::Value(static_cast<float>(sqlite3_column_double(stmt, column)));
    if (kind == SQLITE_TEXT) {
      if (auto nan = ParseNanText(ColumnText(stmt, column))) return PrefStore::Value(*nan);
    }
    return std::nullopt;
  }
  if (type == "string") {
    if (kind != SQLITE_TEXT) return std::nullopt;
    return PrefStore::Value(ColumnText(stmt, column));
  }
  return std::nullopt;
}

bool SameValue(const PrefStore::Value& a, const PrefStore::Value& b) {
  if (a.index() != b.index()) return false;
  // Floats compare by bits: -0 and 0 differ, and a NaN equals the same NaN.
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

} // namespace

PrefStore::PrefStore() : id_(nextId++) {}

PrefStore::PrefStore(const std::filesystem::path& file) : file_(file), id_(nextId++) {
  std::string damage;
  if (Open()) {
    if (LoadAll()) {
      damage = Intact();
      if (damage.empty()) {
        sqlite3_busy_timeout(db_, 0);
        return;
      }
    } else if (IsDamage(sqlite3_errcode(db_))) {
      damage = sqlite3_errmsg(db_);
    }
  } else if (db_ && IsDamage(sqlite3_errcode(db_))) {
    damage = sqlite3_errmsg(db_);
  }
  std::string reason = db_ ? std::string(sqlite3_errmsg(db_)) : std::string("cannot open");
  if (!damage.empty()) {
    // A damaged file would otherwise cost this and every later run its progress: what can
    // still be read goes into a fresh file in its place (the damaged one is kept aside).
    values_.clear();
    if (Mend(damage) && LoadAll()) {
      sqlite3_busy_timeout(db_, 0);
      return;
    }
    reason = damage;
  }
  CloseDatabase();
  values_.clear();
  // Locked by another process, unwritable folder, ...: leave the file alone.
  Log::Error("Preference store " + file_.string() + " cannot be used (" + reason +
             "); this run keeps its progress in memory only");
}

std::string PrefStore::Intact() {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK)
    return IsDamage(sqlite3_errcode(db_)) ? std::string(sqlite3_errmsg(db_)) : std::string();
  const int rc = sqlite3_step(stmt);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    verdict = ColumnText(stmt, 0);
    if (verdict == "ok") verdict.clear();
    // One line for the log: "*** in database main ***\nPage 3: ..." reads "Page 3: ...".
    if (const auto header = verdict.find("***\n"); header != std::string::npos) verdict.erase(0, header + 4);
    for (char& c : verdict)
      if (c == '\n') c = ' ';
  } else if (IsDamage(sqlite3_errcode(db_))) {
    verdict = sqlite3_errmsg(db_);
  }
  // Anything else (the file is busy) is no sign of damage.
  sqlite3_finalize(stmt);
  return verdict;
}

bool PrefStore::Mend(const std::string& reason) {
  CloseDatabase();
  std::filesystem::path fresh = file_;
  fresh += ".mending";
  const StoreSalvage::Result copied = StoreSalvage::Copy(file_, fresh);
  const std::filesystem::path aside = MoveAside(file_);
  std::error_code ec;
  if (aside.empty()) {
    std::filesystem::remove(fresh, ec);
    Log::Error("Preference store " + file_.string() + " is damaged (" + reason + ") and cannot be moved aside");
    return false;
  }
  std::filesystem::rename(fresh, file_, ec);
  const bool open = Open();
  const std::string kept = !copied.schemaRead ? std::string("nothing in it could be read, so it starts afresh")
                                              : std::to_string(copied.rowsCopied) +
                                                    (copied.rowsCopied == 1 ? " row" : " rows") +
                                                    " that could still be read kept";
  Log::Error("Preference store " + file_.string() + " was damaged (" + reason + "); " + kept +
             "; the damaged file is kept as " + aside.filename().string());
  return open;
}

bool PrefStore::MendDamage(const std::string& reason) {
  if (mended_ || !db_) return false;
  mended_ = true;
  if (!Mend(reason)) {
    CloseDatabase();
    Log::Error("Preference store " + file_.string() + " cannot be used any more; this run keeps its progress in memory only");
    return false;
  }
  sqlite3_busy_timeout(db_, 0);
  // The fresh file may have lost rows this store still holds: all of it is written back.
  for (const auto& entry : values_) dirty_.insert(entry.first);
  adds_.clear();
  return true;
}

std::filesystem::path PrefStore::MoveAside(const std::filesystem::path& file) {
  std::error_code ec;
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  std::filesystem::path aside = file;
  aside += ".damaged-" + std::to_string(stamp);
  // Never over an earlier damaged file.
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = file;
    aside += ".damaged-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  std::filesystem::rename(file, aside, ec);
  if (ec) return {};
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file;
    side += suffix;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, sideAside, ec);
  }
  return aside;
}

PrefStore::Attachment& PrefStore::Attached(const std::string& name,
                                           const std::function<std::unique_ptr<Attachment>()>& make) {
  for (auto& [n, a] : attachments_)
    if (n == name) return *a;
  attachments_.emplace_back(name, make());
  return *attachments_.back().second;
}

PrefStore::~PrefStore() { Close(); }

bool PrefStore::Open() {
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);

  // Reading the journal mode back is also the first read of the file: a file that is not a
  // database fails here.
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) != SQLITE_OK) return false;
  const int rc = sqlite3_step(stmt);
  const std::string mode = rc == SQLITE_ROW ? ColumnText(stmt, 0) : std::string();
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return false;
  if (mode != "wal") Log::Warning("Preference store " + file_.string() + " runs without a write-ahead log");

  return sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kErase, -1, &erase_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kAddInt, -1, &addInt_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kAddFloat, -1, &addFloat_, nullptr) == SQLITE_OK;
}

bool PrefStore::LoadAll() {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, kSelectAll, -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string key = ColumnText(stmt, 0);
    const std::string type = ColumnText(stmt, 1);
    if (auto value = ReadRow(type, stmt, 2)) {
      values_[key] = std::move(*value);
    } else {
      Log::Warning("Preference " + key + " holds an unreadable value; it reads as absent");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

void PrefStore::CloseDatabase() {
  for (auto& entry : attachments_) entry.second->Closing();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(addInt_);
  sqlite3_finalize(addFloat_);
  upsert_ = erase_ = addInt_ = addFloat_ = nullptr;
  // close_v2 so a statement someone else left open cannot keep the handle from going away.
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.contains(key); }

std::optional<PrefStore::Value> PrefStore::Get(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

int PrefStore::GetInt(const std::string& key, int fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float PrefStore::GetFloat(const std::string& key, float fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void PrefStore::SetInt(const std::string& key, int value) { Write(key, value); }
void PrefStore::SetFloat(const std::string& key, float value) { Write(key, value); }
void PrefStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

void PrefStore::Write(const std::string& key, Value value) {
  // Game code writes the same value every frame in places (sliders, counters); an unchanged
  // value leaves nothing to commit.
  const auto it = values_.find(key);
  if (it != values_.end() && SameValue(it->second, value)) return;
  values_[key] = std::move(value);
  dirty_.insert(key);
  adds_.erase(key);
}

int PrefStore::AddInt(const std::string& key, std::int64_t delta) {
  const int next = SaturatedInt(std::int64_t(GetInt(key, 0)) + std::clamp(delta, -(kIntMax << 2), kIntMax << 2));
  values_[key] = next;
  const auto pending = adds_.find(key);
  if (dirty_.contains(key) || (pending != adds_.end() && !std::holds_alternative<std::int64_t>(pending->second))) {
    // Replaced (or re-typed) since the last commit: the file gets the whole value.
    dirty_.insert(key);
    adds_.erase(key);
  } else if (pending == adds_.end()) {
    adds_.emplace(key, delta);
  } else {
    pending->second = SaturatedDelta(std::get<std::int64_t>(pending->second), delta);
  }
  return next;
}

float PrefStore::AddFloat(const std::string& key, double delta) {
  if (!std::isfinite(delta)) {
    Log::Warning("Preference " + key + ": an addition that is not a finite number is ignored");
    return GetFloat(key, 0.0f);
  }
  const float next = static_cast<float>(double(GetFloat(key, 0.0f)) + delta);
  values_[key] = next;
  const auto pending = adds_.find(key);
  if (dirty_.contains(key) || (pending != adds_.end() && !std::holds_alternative<double>(pending->second))) {
    dirty_.insert(key);
    adds_.erase(key);
  } else if (pending == adds_.end()) {
    adds_.emplace(key, delta);
  } else {
    pending->second = std::get<double>(pending->second) + delta;
  }
  return next;
}

void PrefStore::DeleteKey(const std::string& key) {
  adds_.erase(key);
  values_.erase(key);
  // Marked even when unknown here: the file may hold an unreadable row under this key.
  dirty_.insert(key);
}

void PrefStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  adds_.clear();
  clearAll_ = true;
}

bool PrefStore::HasPendingWrites() const {
  for (const auto& entry : attachments_)
    if (entry.second->HasPendingWrites()) return true;
  return clearAll_ || !dirty_.empty() || !adds_.empty();
}

void PrefStore::Commit() {
  // What the attachments could not write at once (the file was locked) is tried again here.
  for (std::size_t i = 0; db_ && i < attachments_.size(); ++i) attachments_[i].second->Flush(db_);
  if (!clearAll_ && dirty_.empty() && adds_.empty()) return;
  if (db_) {
    int code = SQLITE_OK;
    std::string error = WriteChanges(code);
    if (!error.empty() && IsDamage(code) && MendDamage(error)) error = WriteChanges(code);
    if (!error.empty()) {
      if (!commitFailing_)
        Log::Error("Preference store " + file_.string() + " cannot save (" + error + "); will retry");
      commitFailing_ = true;
      return;
    }
  }
  if (commitFailing_) Log::Debug("Preference store " + file_.string() + " saves again");
  commitFailing_ = false;
  dirty_.clear();
  adds_.clear();
  clearAll_ = false;
}

std::string PrefStore::WriteChanges(int& code) {
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    code = sqlite3_errcode(db_);
    return sqlite3_errmsg(db_);
  }
  bool ok = !clearAll_ || sqlite3_exec(db_, kEraseAll, nullptr, nullptr, nullptr) == SQLITE_OK;

  for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
    const auto it = values_.find(*key);
    sqlite3_stmt* stmt = it == values_.end() ? erase_ : upsert_;
    sqlite3_bind_text(stmt, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    std::string nan;
    if (it != values_.end()) {
      const Value& value = it->second;
      if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        if (std::isnan(*f)) {
          nan = NanText(*f);
          sqlite3_bind_text(stmt, 3, nan.data(), static_cast<int>(nan.size()), SQLITE_STATIC);
        } else {
          sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        }
      } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }

  // Counts: added to the file's value, which then becomes this store's value too (it includes
  // what anyone else added).
  std::vector<std::pair<std::string, Value>> counted;
  for (auto add = adds_.begin(); ok && add != adds_.end(); ++add) {
    const bool isInt = std::holds_alternative<std::int64_t>(add->second);
    sqlite3_stmt* stmt = isInt ? addInt_ : addFloat_;
    sqlite3_bind_text(stmt, 1, add->first.data(), static_cast<int>(add->first.size()), SQLITE_STATIC);
    if (isInt) {
      const std::int64_t delta = std::get<std::int64_t>(add->second);
      sqlite3_bind_int64(stmt, 2, SaturatedInt(delta));
      sqlite3_bind_int64(stmt, 3, delta);
    } else {
      sqlite3_bind_double(stmt, 2, std::get<double>(add->second));
    }
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      if (isInt) counted.emplace_back(add->first, SaturatedInt(sqlite3_column_int64(stmt, 0)));
      else counted.emplace_back(add->first, static_cast<float>(sqlite3_column_double(stmt, 0)));
      rc = sqlite3_step(stmt);
    }
    ok = rc == SQLITE_DONE;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }

  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    for (auto& [key, value] : counted) values_[key] = std::move(value);
    return {};
  }
  // Keep the error text before the rollback replaces it.
  code = sqlite3_errcode(db_);
  std::string error = sqlite3_errmsg(db_);
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return error;
}

void PrefStore::Close() {
  if (db_) sqlite3_busy_timeout(db_, kCloseBusyTimeoutMs);
  Commit();
  if (!db_) return;
  if (HasPendingWrites()) Log::Error("Preference store " + file_.string() + " closes with unsaved changes");
  CloseDatabase();
}

} // namespace engine
