/*
 * Points the shared assets root at a folder under `parent` and restores the earlier root on
 * destruction, so overlapping instances must end in reverse order of creation.
 */
#include "support/TempAssets.h"

#include <fstream>

#include "platform/engine/Assets.h"

namespace testsupport {

TempAssets::TempAssets(const std::filesystem::path& parent)
    : root_(parent / "assets"), previous_(engine::Assets::Root()) {
  std::filesystem::create_directories(root_);
  engine::Assets::SetRoot(root_);
}

TempAssets::~TempAssets() { engine::Assets::SetRoot(previous_); }

void TempAssets::Write(const std::string& relativePath, const std::string& text) const {
  const std::filesystem::path file = root_ / relativePath;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes with this statement, before Write returns.
  std::ofstream(file, std::ios::binary) << text;
}

void TempAssets::CopyFromGame(const std::string& relativePath) const {
  const std::filesystem::path file = root_ / relativePath;
  std::filesystem::create_directories(file.parent_path());
  // The source is previous_ because Root() now names this folder.
  std::filesystem::copy_file(previous_ / relativePath, file, std::filesystem::copy_options::overwrite_existing);
}

} // namespace testsupport
