// What running timed sequences costs per frame: many sequences in a long game-time wait (checked
// every frame, never resumed), against the same number resumed every frame.
//
//   ./build/bin/bench_sequences --benchmark_min_time=0.2
//
// Benchmarks (N sequences, all owned by one component unless said otherwise):
//   BM_SequencesWaiting/N          each waits 1e9 s of game time; N = 0 is the empty frame
//   BM_SequencesResumedEveryFrame/N  each loops on WaitNextFrame, bumping a local counter
//   BM_SequencesWaitingOneOwnerEach/N  as BM_SequencesWaiting, with one owner per sequence
//   BM_DestroyOwnersOfSequences/owners:N/sequence:S  the frame that destroys N components, each
//       on its own object and owning one waiting sequence (S = 1) or none (S = 0)

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSequences = 10000;

// Owns the sequences; it has no per-frame hook of its own, so only the scheduler does work.
class SequenceOwner : public engine::Component {};

engine::Sequence LongWait() { co_await engine::WaitSeconds{1e9}; }

engine::Sequence EveryFrame() {
  std::uint64_t resumes = 0;
  for (;;) {
    ++resumes;
    benchmark::DoNotOptimize(resumes);
    co_await engine::WaitNextFrame{};
  }
}

// Shown as time per item (the counter is a rate, inverted).
void PerItemCounter(benchmark::State& state, std::int64_t items, const char* name = "per_sequence") {
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations() * items),
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SequencesWaiting(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  engine::Engine e;
  auto* owner = e.CreateObject("Owner")->AddComponent<SequenceOwner>();
  for (int i = 0; i < n; ++i) owner->StartSequence(LongWait());
  e.Step(kFrame);
  for (auto _ : state) e.Step(kFrame);
  if (owner->RunningSequences() != n) state.SkipWithError("a long wait ended early");
  if (n > 0) PerItemCounter(state, n);
}
BENCHMARK(BM_SequencesWaiting)->Arg(0)->Arg(1000)->Arg(kSequences)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SequencesResumedEveryFrame(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  engine::Engine e;
  auto* owner = e.CreateObject("Owner")->AddComponent<SequenceOwner>();
  for (int i = 0; i < n; ++i) owner->StartSequence(EveryFrame());
  e.Step(kFrame);
  for (auto _ : state) e.Step(kFrame);
  if (owner->RunningSequences() != n) state.SkipWithError("a looping sequence ended");
  PerItemCounter(state, n);
}
BENCHMARK(BM_SequencesResumedEveryFrame)->Arg(1000)->Arg(kSequences)->Unit(benchmark::kMicrosecond);

// The layout of real games: one sequence per actor. The per-frame check does not look at owners,
// but it reads every waiting sequence's coroutine frame, and here those frames lie between the
// objects and components, further apart in memory.
void BM_SequencesWaitingOneOwnerEach(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  engine::Engine e;
  for (int i = 0; i < n; ++i) e.CreateObject("Owner")->AddComponent<SequenceOwner>()->StartSequence(LongWait());
  e.Step(kFrame);
  for (auto _ : state) e.Step(kFrame);
  PerItemCounter(state, n);
}
BENCHMARK(BM_SequencesWaitingOneOwnerEach)->Arg(kSequences)->Unit(benchmark::kMicrosecond);

// Destroying a component stops its sequences. The owners sit one per object (objects made once,
// so only components come and go) and are made with the clock stopped; the timed part is the
// frame that destroys them.
void BM_DestroyOwnersOfSequences(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const bool withSequence = state.range(1) != 0;
  engine::Engine e;
  std::vector<engine::Object*> holders;
  for (int i = 0; i < n; ++i) holders.push_back(e.CreateObject("Owner"));
  std::vector<SequenceOwner*> owners;
  owners.reserve(static_cast<std::size_t>(n));
  for (auto _ : state) {
    state.PauseTiming();
    owners.clear();
    for (engine::Object* holder : holders) {
      auto* owner = holder->AddComponent<SequenceOwner>();
      if (withSequence) owner->StartSequence(LongWait());
      owners.push_back(owner);
    }
    e.Step(kFrame);
    for (SequenceOwner* owner : owners) e.Destroy(owner);
    state.ResumeTiming();
    e.Step(kFrame);
  }
  if (e.GetScheduler().RunningCount() != 0) state.SkipWithError("sequences outlived their owners");
  PerItemCounter(state, n, "per_owner");
}
BENCHMARK(BM_DestroyOwnersOfSequences)
    ->ArgNames({"owners", "sequence"})
    ->Args({1000, 0})
    ->Args({kSequences, 0})
    ->Args({1000, 1})
    ->Args({3000, 1})
    ->Args({kSequences, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
