// What one engine frame costs with many components on the every-frame hook, next to a plain loop
// of virtual calls doing the same work; the gap is what the engine's bookkeeping costs per frame.
//
//   ./build/bin/bench_engine_frame --benchmark_min_time=0.2
//
// Besides the usual table this program prints, at the end, the line
//   engine frame X us vs plain loop Y us, ratio Z
// for 10,000 components (median over repetitions when --benchmark_repetitions is given). The
// table always goes to the console in text; for JSON use --benchmark_out=<file>.
//
// Benchmarks:
//   BM_EngineFrame/N            N ticking components, one per object (the usual game layout)
//   BM_EngineFrameOneObject/N   N ticking components on a single object
//   BM_PlainVirtualLoop/N       N heap objects ticked through a base pointer, no engine
//   BM_PlainVirtualLoopSpread/N the same, but each object as big as a component and allocated
//                               between blocks as big as an engine object, as the engine lays
//                               them out: how much of the gap is memory rather than bookkeeping
//   BM_EngineFrameIdleObjects/N N objects without any per-frame hook (N = 0: an empty frame)
//   BM_DestroyObjectsInOneFrame/N  the frame that frees N objects destroyed in it

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/Engine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kComponents = 10000;

// The trivial per-frame work both sides do: one counter bump the optimiser must keep.
class Ticker : public engine::Component {
public:
  void OnFrame() override {
    ++ticks_;
    benchmark::DoNotOptimize(ticks_);
  }
  std::uint64_t ticks_ = 0;
};

// A component with no per-frame hook: it sits in no hook list.
class Idle : public engine::Component {};

// The plain side: an interface and its implementations, each object its own heap allocation.
class PlainTickable {
public:
  virtual ~PlainTickable() = default;
  virtual void Tick() = 0;
};

class PlainTicker : public PlainTickable {
public:
  void Tick() override {
    ++ticks_;
    benchmark::DoNotOptimize(ticks_);
  }
  std::uint64_t ticks_ = 0;
};

// As PlainTicker, with the footprint of a Ticker: the counter sits where Ticker's does, past the
// engine's bookkeeping fields, so a tick touches the same two cache lines. Having a second
// implementation of PlainTickable in this file also matters: with only one, the optimiser turns
// the plain loop's call into a type check plus the inlined body, and the loop no longer makes the
// indirect call the engine makes.
class PlainWideTicker : public PlainTickable {
public:
  void Tick() override {
    ++ticks_;
    benchmark::DoNotOptimize(ticks_);
  }

private:
  std::array<std::byte, sizeof(engine::Component) - sizeof(void*)> body_{};

public:
  std::uint64_t ticks_ = 0;
};
static_assert(sizeof(PlainWideTicker) == sizeof(Ticker));

void PerItemCounter(benchmark::State& state, std::int64_t items) {
  // Shown as time per item (the counter is a rate, inverted).
  state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations() * items),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineFrame(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  engine::Engine e;
  for (int i = 0; i < n; ++i) e.CreateObject("Ticker")->AddComponent<Ticker>();
  e.Step(kFrame); // started hooks run in the first frame; keep that out of the timing
  for (auto _ : state) e.Step(kFrame);
  PerItemCounter(state, n);
}
BENCHMARK(BM_EngineFrame)->Arg(kComponents)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameOneObject(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  engine::Engine e;
  engine::Object* holder = e.CreateObject("Tickers");
  for (int i = 0; i < n; ++i) holder->AddComponent<Ticker>();
  e.Step(kFrame);
  for (auto _ : state) e.Step(kFrame);
  PerItemCounter(state, n);
}
BENCHMARK(BM_EngineFrameOneObject)->Arg(kComponents)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<PlainTickable>> items;
  items.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) items.push_back(std::make_unique<PlainTicker>());
  for (auto _ : state)
    for (const auto& item : items) item->Tick();
  PerItemCounter(state, n);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(kComponents)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoopSpread(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  using Spacer = std::array<std::byte, sizeof(engine::Object)>;
  std::vector<std::unique_ptr<Spacer>> spacers;
  std::vector<std::unique_ptr<PlainTickable>> items;
  spacers.reserve(static_cast<std::size_t>(n));
  items.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    spacers.push_back(std::make_unique<Spacer>());
    items.push_back(std::make_unique<PlainWideTicker>());
  }
  for (auto _ : state)
    for (const auto& item : items) item->Tick();
  PerItemCounter(state, n);
}
BENCHMARK(BM_PlainVirtualLoopSpread)->Arg(kComponents)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameIdleObjects(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  engine::Engine e;
  for (int i = 0; i < n; ++i) e.CreateObject("Idle")->AddComponent<Idle>();
  e.Step(kFrame);
  for (auto _ : state) e.Step(kFrame);
  if (n > 0) PerItemCounter(state, n);
}
BENCHMARK(BM_EngineFrameIdleObjects)->Arg(0)->Arg(1000)->Arg(kComponents)->Unit(benchmark::kMicrosecond);

// Objects are made with the clock stopped; the timed part is the frame whose deferred destruction
// frees them all.
void BM_DestroyObjectsInOneFrame(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  engine::Engine e;
  std::vector<engine::Object*> doomed;
  doomed.reserve(static_cast<std::size_t>(n));
  for (auto _ : state) {
    state.PauseTiming();
    doomed.clear();
    for (int i = 0; i < n; ++i) doomed.push_back(e.CreateObject("Doomed"));
    e.Step(kFrame);
    for (engine::Object* o : doomed) e.Destroy(o);
    state.ResumeTiming();
    e.Step(kFrame);
  }
  PerItemCounter(state, n);
}
BENCHMARK(BM_DestroyObjectsInOneFrame)->Arg(1000)->Arg(3000)->Arg(kComponents)->Unit(benchmark::kMillisecond);

// The console table as usual, plus the engine-versus-plain line once everything has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration)
        microseconds_[run.run_name.str()].push_back(Microseconds(run));
      else if (run.aggregate_name == "median") // all there is with --benchmark_report_aggregates_only
        medians_[run.run_name.str()] = Microseconds(run);
    }
    ConsoleReporter::ReportRuns(reports);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::string n = "/" + std::to_string(kComponents);
    PrintRatio("engine frame", "BM_EngineFrame" + n, "plain loop", "BM_PlainVirtualLoop" + n);
    PrintRatio("engine frame (one object)", "BM_EngineFrameOneObject" + n, "plain loop", "BM_PlainVirtualLoop" + n);
    PrintRatio("engine frame", "BM_EngineFrame" + n, "plain loop spread like the engine", "BM_PlainVirtualLoopSpread" + n);
  }

private:
  static double Microseconds(const Run& run) {
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
  }

  double Median(const std::string& name) const {
    if (auto m = medians_.find(name); m != medians_.end()) return m->second;
    auto it = microseconds_.find(name);
    if (it == microseconds_.end() || it->second.empty()) return -1;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
  }

  void PrintRatio(const char* label, const std::string& engineRun, const char* plainLabel,
                  const std::string& plainRun) const {
    const double engineUs = Median(engineRun);
    const double plainUs = Median(plainRun);
    if (engineUs < 0 || plainUs <= 0) return; // filtered out
    std::printf("%s %.1f us vs %s %.1f us, ratio %.2f\n", label, engineUs, plainLabel, plainUs, engineUs / plainUs);
    std::fflush(stdout);
  }

  std::map<std::string, std::vector<double>> microseconds_;
  std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                               : benchmark::ConsoleReporter::OO_None);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
