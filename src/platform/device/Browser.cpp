#include "platform/device/Browser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/engine/Log.h"

extern char** environ;

namespace device {
namespace {

constexpr std::size_t kMaxLength = 2048;

std::mutex g_mutex;
Browser::Opener g_opener;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The full path of `program` on the PATH, or empty. Looked up before forking, so the child
// only has to call execve.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    if (!dir.empty()) {
      const std::filesystem::path candidate = std::filesystem::path(dir) / program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

} // namespace

bool Browser::IsOpenable(std::string_view url) {
  if (url.size() > kMaxLength) return false;
  std::size_t schemeLength = 0;
  if (StartsWithIgnoringCase(url, "https://"))
    schemeLength = 8;
  else if (StartsWithIgnoringCase(url, "http://"))
    schemeLength = 7;
  else
    return false;
  const std::string_view rest = url.substr(schemeLength);
  // A host must follow: not empty, and not straight into the path, query or fragment.
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
  return std::all_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
  });
}

bool Browser::Open(const std::string& url) {
  if (!IsOpenable(url)) {
    engine::Log::Warning("not a web address the game opens: " + url.substr(0, 120));
    return false;
  }
  Opener opener;
  {
    std::lock_guard lock(g_mutex);
    opener = g_opener;
  }
  return opener ? opener(url) : OpenWithDesktop(url);
}

void Browser::SetOpener(Opener opener) {
  std::lock_guard lock(g_mutex);
  g_opener = std::move(opener);
}

bool Browser::OpenWithDesktop(const std::string& url) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    engine::Log::Warning("no graphical session to open " + url + " in");
    return false;
  }
  const std::string program = FindOnPath("xdg-open");
  if (program.empty()) {
    engine::Log::Warning("xdg-open not found; cannot open " + url);
    return false;
  }
  // Everything the children need is made now: after fork only async-signal-safe calls.
  std::string arg0 = "xdg-open";
  std::string arg1 = url;
  std::vector<char*> argv{arg0.data(), arg1.data(), nullptr};
  // Fork twice: the middle child exits at once and is reaped here, the grandchild (the opener)
  // belongs to init from then on, so it never lingers as a zombie of the game.
  const pid_t child = ::fork();
  if (child < 0) {
    engine::Log::Warning("cannot start xdg-open");
    return false;
  }
  if (child == 0) {
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execve(program.c_str(), argv.data(), environ);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!started) engine::Log::Warning("cannot start xdg-open");
  return started;
}

} // namespace device
