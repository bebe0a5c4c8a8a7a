// What a frame with preference writes costs, the end-of-frame commit to the database included.
// The store is a real file in a fresh folder under the system temp directory, removed afterwards.
//
//   ./build/bin/bench_prefs --benchmark_min_time=0.2
//
// Benchmarks (one component writes 10 integer preferences in its every-frame hook):
//   BM_PrefsFrameFileCommit    new values every frame: the commit writes one transaction to disk
//   BM_PrefsFrameUnchanged     the same values every frame: nothing to commit
//   BM_PrefsFrameInMemory      new values every frame into an in-memory store (no file)
//   BM_EmptyFrame              the same engine frame without the writer, for reference

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWrites = 10;

// A folder of its own under the temp directory, removed with everything in it (the database and
// its write-ahead log) when this goes away.
class TempFolder {
public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() / ("citydrive-bench-prefs-" + std::to_string(getpid()) + "-" +
                                         std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
};

// Writes kWrites integer preferences per frame; with `changing` the values move on every frame.
class PrefWriter : public engine::Component {
public:
  void OnFrame() override {
    if (changing) ++frame_;
    for (int i = 0; i < kWrites; ++i) engine::Prefs::SetInt(keys_[static_cast<std::size_t>(i)], frame_ * kWrites + i);
  }
  bool changing = true;

private:
  // Built once so the timing holds the writes, not string building.
  std::array<std::string, kWrites> keys_ = [] {
    std::array<std::string, kWrites> keys;
    for (int i = 0; i < kWrites; ++i) keys[static_cast<std::size_t>(i)] = "bench.value" + std::to_string(i);
    return keys;
  }();
  int frame_ = 0;
};

// Runs frames with a PrefWriter on the given store; the store is closed before the function ends.
// With a file, it is read back afterwards to make sure the frames really reached it.
void RunWriterFrames(benchmark::State& state, const fs::path& file, bool changing) {
  engine::Prefs::Use(file.empty() ? std::make_unique<engine::PrefStore>() : std::make_unique<engine::PrefStore>(file));
  const bool persistent = engine::Prefs::Store().IsPersistent();
  if (persistent == file.empty()) state.SkipWithError("the store did not open as asked");
  {
    engine::Engine e;
    e.CreateObject("Writer")->AddComponent<PrefWriter>()->changing = changing;
    e.Step(kFrame); // started hook, first writes and the first (table-filling) commit
    e.Step(kFrame);
    for (auto _ : state) e.Step(kFrame);
    if (engine::Prefs::Store().HasPendingWrites()) state.SkipWithError("a frame left writes uncommitted");
    if (engine::Prefs::Store().IsPersistent() != persistent) state.SkipWithError("the store lost its file");
  }
  const int last = engine::Prefs::GetInt("bench.value0", -1);
  engine::Prefs::Use(nullptr); // commits and closes the file before its folder goes
  if (!file.empty() && engine::PrefStore(file).GetInt("bench.value0", -1) != last)
    state.SkipWithError("the file does not hold the last frame's values");
}

void BM_PrefsFrameFileCommit(benchmark::State& state) {
  TempFolder folder;
  RunWriterFrames(state, folder.Path() / "prefs.db", true);
}
BENCHMARK(BM_PrefsFrameFileCommit)->Unit(benchmark::kMicrosecond);

void BM_PrefsFrameUnchanged(benchmark::State& state) {
  TempFolder folder;
  RunWriterFrames(state, folder.Path() / "prefs.db", false);
}
BENCHMARK(BM_PrefsFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_PrefsFrameInMemory(benchmark::State& state) {
  RunWriterFrames(state, {}, true);
}
BENCHMARK(BM_PrefsFrameInMemory)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  engine::Engine e;
  e.Step(kFrame);
  for (auto _ : state) e.Step(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
