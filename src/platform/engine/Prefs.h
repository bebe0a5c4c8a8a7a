#pragma once
// Static facade over the current preference store, used by all game code.

#include <memory>
#include <string>

#include "platform/engine/PrefStore.h"

namespace engine {

// The store game code reads and writes; the engine owns the current PrefStore.
class Prefs {
public:
  static PrefStore& Store();
  // Replaces the current store (the app opens <data-dir>/prefs.db; tests use temp files).
  // The previous store is committed and closed. A null store makes Store() start a fresh
  // in-memory one. To reopen the same file, Save() first: the new store reads the file when it
  // is constructed, before this call commits the old one.
  static void Use(std::unique_ptr<PrefStore> store);

  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static int GetInt(const std::string& key, int fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(const std::string& key, float fallback = 0.0f) { return Store().GetFloat(key, fallback); }
  static std::string GetString(const std::string& key, const std::string& fallback = "") {
    return Store().GetString(key, fallback);
  }
  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  // Counts: added in the file itself at commit (PrefStore::AddInt, AddFloat).
  static int AddInt(const std::string& key, std::int64_t delta) { return Store().AddInt(key, delta); }
  static float AddFloat(const std::string& key, double delta) { return Store().AddFloat(key, delta); }
  static void DeleteAll() { Store().DeleteAll(); }
  // Commit now (explicit save).
  static void Save() { Store().Commit(); }
};

} // namespace engine
