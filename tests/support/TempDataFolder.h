#pragma once
// A fresh, empty data folder for one test, removed with everything in it when the test ends.

#include <filesystem>

namespace testsupport {

class TempDataFolder {
public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // <folder>/prefs.db, the file UsePrefs opens.
  std::filesystem::path prefsFile() const { return path_ / "prefs.db"; }
  // Installs a preference store on prefsFile() as the current one (Prefs::Use). Called again,
  // it saves and reopens the file, as a new run of the game would.
  void UsePrefs();

private:
  std::filesystem::path path_;
  bool usesPrefs_ = false;
};

} // namespace testsupport
