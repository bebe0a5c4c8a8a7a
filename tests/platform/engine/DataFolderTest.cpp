/*
 * Checks which folder DataFolder::Resolve picks, and that it creates it. An argument comes first,
 * then XDG_DATA_HOME if it is an absolute path, then .local/share under HOME; the last two get
 * citydrive appended. Each test works in a temporary folder and steers the choice through
 * EnvOverride, which changes the environment of the whole process, so the override must be alive
 * while Resolve runs. A folder that cannot be used gives an empty path and an error line.
 */
#include "platform/engine/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/engine/Log.h"
#include "support/TempDataFolder.h"

namespace {

using engine::DataFolder;
using engine::Log;
using engine::LogLevel;

// Sets or unsets an environment variable for one test and puts the old value back after it.
class EnvOverride {
public:
  EnvOverride(const char* name, const std::optional<std::string>& value) : name_(name) {
    // Copied into a string, because the setenv below may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~EnvOverride() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  // A copy would restore the variable a second time, perhaps after a later override had set it.
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// Paths are placed in the test's temporary folder, except "-" (unset), "" and the relative one.
struct Case {
  const char* what;
  std::optional<std::string> arg;
  std::string xdg;
  std::string home;
  std::string expected;
};

TEST(DataFolderTest, ChoosesAndCreatesTheFolder) {
  const Case cases[] = {
      {"argument wins", "chosen/deep/dir", "xdg", "home", "chosen/deep/dir"},
      {"XDG data home", std::nullopt, "xdg", "home", "xdg/citydrive"},
      {"XDG unset", std::nullopt, "-", "home", "home/.local/share/citydrive"},
      {"XDG empty", std::nullopt, "", "home", "home/.local/share/citydrive"},
      {"XDG relative is ignored", std::nullopt, "relative/xdg", "home", "home/.local/share/citydrive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New for each case, so a folder found afterwards was made by this call. Declared before the
    // overrides, it is also destroyed after them.
    testsupport::TempDataFolder temp;
    const auto under = [&](const std::string& p) -> std::optional<std::string> {
      if (p == "-") return std::nullopt;
      if (p.empty() || p.starts_with("relative")) return p;
      return (temp.path() / p).string();
    };
    const EnvOverride xdg("XDG_DATA_HOME", under(c.xdg));
    const EnvOverride home("HOME", under(c.home));
    const auto arg = c.arg ? std::optional<std::string>((temp.path() / *c.arg).string()) : std::nullopt;

    const std::filesystem::path folder = DataFolder::Resolve(arg);
    EXPECT_EQ(folder, temp.path() / c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / c.expected));
  }
}

TEST(DataFolderTest, RelativeArgumentBecomesAbsolute) {
  testsupport::TempDataFolder temp;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(temp.path());
  const std::filesystem::path folder = DataFolder::Resolve("saves");
  // Restored before the checks, so that the result has to hold without the old working directory,
  // and before temp goes away.
  std::filesystem::current_path(previous);
  EXPECT_EQ(folder, temp.path() / "saves");
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "saves"));
}

TEST(DataFolderTest, UnusableFolderGivesEmptyPathAndAnErrorLine) {
  testsupport::TempDataFolder temp;
  std::ofstream(temp.path() / "a-file") << "x";
  const EnvOverride xdg("XDG_DATA_HOME", std::nullopt);

  struct Failure {
    const char* what;
    std::optional<std::string> arg;
    std::optional<std::string> home;
  };
  // The first three rows do have a HOME: a bad argument fails outright instead of falling back to
  // the default folder.
  const Failure failures[] = {
      {"under a regular file", (temp.path() / "a-file" / "dir").string(), "/"},
      {"is a regular file", (temp.path() / "a-file").string(), "/"},
      {"empty argument", std::string(), "/"},
      {"no HOME either", std::nullopt, std::nullopt},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    // Otherwise the error line from the previous row would satisfy the check.
    Log::Clear();
    const EnvOverride home("HOME", f.home);
    EXPECT_TRUE(DataFolder::Resolve(f.arg).empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "memory only"));
  }
}

} // namespace
