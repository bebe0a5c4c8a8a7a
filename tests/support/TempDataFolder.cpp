/*
 * Creates a uniquely named temporary folder, optionally hosting the preference store, and deletes
 * it on destruction.
 */
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <system_error>

#include "platform/engine/Prefs.h"

namespace testsupport {

TempDataFolder::TempDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "citydrive-test-XXXXXX").string();
  // Fills in the X's in place; on failure path_ stays empty and the destructor deletes nothing.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    return;
  }
  path_ = pattern;
}

TempDataFolder::~TempDataFolder() {
  // The store must not outlive its folder: later writes would go to a deleted file.
  if (usesPrefs_ && engine::Prefs::Store().File() == prefsFile()) engine::Prefs::Use(nullptr);
  // With an error_code, a failed removal does not throw here.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void TempDataFolder::UsePrefs() {
  // Saving first lets the reopened file hold the earlier values.
  if (usesPrefs_) engine::Prefs::Save();
  engine::Prefs::Use(std::make_unique<engine::PrefStore>(prefsFile()));
  usesPrefs_ = true;
}

} // namespace testsupport
