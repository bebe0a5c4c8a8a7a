#pragma once
// A private assets folder for one test: files written into it are what Assets loads, until the
// object goes and the previous assets folder is back.

#include <filesystem>
#include <string>

namespace testsupport {

class TempAssets {
public:
  // Created inside `parent` (a test's temporary data folder); becomes the assets root.
  explicit TempAssets(const std::filesystem::path& parent);
  ~TempAssets();
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes `text` to <assets>/<relativePath>, creating folders as needed.
  void Write(const std::string& relativePath, const std::string& text) const;
  // Copies a file of the real assets folder into this one (e.g. "scenes/SceneOrder.json").
  void CopyFromGame(const std::string& relativePath) const;
  const std::filesystem::path& path() const { return root_; }

private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

} // namespace testsupport
