// A small fuzzing driver for the project's fuzz targets, for builds without libFuzzer (GCC):
// it runs every seed of the corpus folders given, then mutations of them (bit flips,
// interesting bytes and numbers, inserted, deleted, repeated and spliced runs) for a number of
// inputs or a time, from a seeded random generator, so a run repeats exactly. Built with the
// sanitizers, any memory fault or undefined behaviour stops the run with a report; the input
// that caused it is written to crash-<target>-<n> in the working folder first. Reports go to
// stdout.
//
//   fuzz_<target> [--runs N] [--seconds S] [--seed K] [--max-len BYTES] [--verbose] PATH...
//
// PATH is a seed file or a folder of seed files. Without --runs or --seconds it runs the seeds
// only. The target's log lines are silenced unless --verbose.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// The sanitizers report on stdout (stderr takes the target's log lines, silenced), and the
// undefined-behaviour checker aborts, so the input that failed is saved.
extern "C" const char* __asan_default_options() { return "log_path=stdout"; }
extern "C" const char* __ubsan_default_options() { return "log_path=stdout:abort_on_error=1:print_stacktrace=1"; }

namespace {

const std::vector<std::uint8_t>* g_current = nullptr;
const char* g_name = "fuzz";
int g_report = 2; // the real stderr

void SaveCurrent() {
  if (!g_current) return;
  char file[256];
  std::snprintf(file, sizeof file, "crash-%s-%d", g_name, static_cast<int>(getpid()));
  const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    if (!g_current->empty()) (void)!::write(fd, g_current->data(), g_current->size());
    ::close(fd);
  }
  const std::string line = std::string(g_name) + ": the input that failed is in " + file + "\n";
  (void)!::write(g_report, line.data(), line.size());
  g_current = nullptr;
}

void OnSignal(int sig) {
  SaveCurrent();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Mutator {
public:
  Mutator(std::uint64_t seed, const std::vector<std::vector<std::uint8_t>>& seeds, std::size_t maxLen)
      : rng_(seed), seeds_(seeds), maxLen_(maxLen) {}

  std::vector<std::uint8_t> Next() {
    std::vector<std::uint8_t> v = seeds_[Below(seeds_.size())];
    const int count = 1 + static_cast<int>(Below(8));
    for (int i = 0; i < count; ++i) Mutate(v);
    if (v.size() > maxLen_) v.resize(maxLen_);
    return v;
  }

private:
  std::size_t Below(std::size_t n) { return n ? static_cast<std::size_t>(rng_() % n) : 0; }

  void Mutate(std::vector<std::uint8_t>& v) {
    static const std::uint8_t kBytes[] = {0, 1, 0x7f, 0x80, 0xff, '0', '9', '-', '"', '\\', '{', '}',
                                          '[', ']', ',', ':', ' ', '\n', 'e', '.'};
    static const std::uint32_t kWords[] = {0, 1, 0x7f, 0x80, 0xff, 0x100, 0x7fff, 0x8000, 0xffff, 0x10000,
                                           0x7fffffff, 0x80000000u, 0xffffffffu};
    const std::size_t at = Below(v.size() + 1);
    switch (Below(v.empty() ? 2 : 9)) {
      case 0: { // insert a few bytes
        const std::size_t n = 1 + Below(8);
        for (std::size_t i = 0; i < n; ++i)
          v.insert(v.begin() + static_cast<long>(at), Below(2) ? kBytes[Below(std::size(kBytes))] : static_cast<std::uint8_t>(rng_()));
        break;
      }
      case 1: { // splice in a run of another seed
        const auto& other = seeds_[Below(seeds_.size())];
        if (other.empty()) break;
        const std::size_t from = Below(other.size()), n = 1 + Below(std::min<std::size_t>(64, other.size() - from));
        v.insert(v.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                 other.begin() + static_cast<long>(from + n));
        break;
      }
      case 2:
        v[Below(v.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
        break;
      case 3:
        v[Below(v.size())] = static_cast<std::uint8_t>(rng_());
        break;
      case 4:
        v[Below(v.size())] = kBytes[Below(std::size(kBytes))];
        break;
      case 5: { // delete a run
        const std::size_t from = Below(v.size()), n = 1 + Below(std::min<std::size_t>(16, v.size() - from));
        v.erase(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + n));
        break;
      }
      case 6: { // repeat a run
        const std::size_t from = Below(v.size()), n = 1 + Below(std::min<std::size_t>(32, v.size() - from));
        const std::vector<std::uint8_t> run(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + n));
        v.insert(v.begin() + static_cast<long>(Below(v.size() + 1)), run.begin(), run.end());
        break;
      }
      case 7: { // an interesting number, either byte order
        std::uint32_t w = kWords[Below(std::size(kWords))];
        const std::size_t width = Below(2) ? 2 : 4;
        const std::size_t pos = Below(v.size());
        const bool big = Below(2);
        for (std::size_t i = 0; i < width && pos + i < v.size(); ++i)
          v[pos + i] = static_cast<std::uint8_t>(big ? w >> (8 * (width - 1 - i)) : w >> (8 * i));
        break;
      }
      default: // cut the tail
        v.resize(Below(v.size()));
        break;
    }
  }

  std::mt19937_64 rng_;
  const std::vector<std::vector<std::uint8_t>>& seeds_;
  std::size_t maxLen_;
};

} // namespace

int main(int argc, char** argv) {
  g_name = std::strrchr(argv[0], '/') ? std::strrchr(argv[0], '/') + 1 : argv[0];
  long long runs = 0;
  double seconds = 0;
  std::uint64_t seed = 1;
  std::size_t maxLen = 0;
  bool verbose = false;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--runs" && hasValue) runs = std::atoll(argv[++i]);
    else if (a == "--seconds" && hasValue) seconds = std::atof(argv[++i]);
    else if (a == "--seed" && hasValue) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--max-len" && hasValue) maxLen = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--verbose") verbose = true;
    else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "%s: unknown option %s\n", g_name, a.c_str());
      return 2;
    } else if (std::filesystem::is_directory(a)) {
      std::vector<std::filesystem::path> found;
      for (const auto& e : std::filesystem::directory_iterator(a))
        if (e.is_regular_file()) found.push_back(e.path());
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (std::filesystem::is_regular_file(a)) {
      files.emplace_back(a);
    } else {
      std::fprintf(stderr, "%s: no seed file or folder %s\n", g_name, a.c_str());
      return 2;
    }
  }
  std::vector<std::vector<std::uint8_t>> seeds;
  std::size_t longest = 0;
  for (const auto& f : files) {
    seeds.push_back(ReadFile(f));
    longest = std::max(longest, seeds.back().size());
  }
  if (seeds.empty()) seeds.emplace_back();
  if (!maxLen) maxLen = std::max<std::size_t>(4096, 2 * longest);

  // The target's own log lines go nowhere; reports (sanitizers, this driver) go to stdout.
  g_report = 1;
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(SaveCurrent);
#endif
  if (!verbose) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
  }
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, OnSignal);

  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  long long done = 0;
  for (const auto& s : seeds) {
    g_current = &s;
    LLVMFuzzerTestOneInput(s.data(), s.size());
    ++done;
  }
  Mutator mutator(seed, seeds, maxLen);
  for (long long i = 0; (runs > 0 && i < runs) || (runs == 0 && seconds > 0 && elapsed() < seconds); ++i) {
    if (runs > 0 && seconds > 0 && elapsed() >= seconds) break;
    const std::vector<std::uint8_t> input = mutator.Next();
    g_current = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++done;
  }
  g_current = nullptr;
  char line[256];
  std::snprintf(line, sizeof line, "%s: %lld inputs in %.1f s, no crash\n", g_name, done, elapsed());
  std::fputs(line, stdout);
  return 0;
}
