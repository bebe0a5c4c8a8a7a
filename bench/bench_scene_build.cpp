// What entering the driving scene costs headless: Load("Game") builds the generated city (its
// meshes and colliders), the player's car, the traffic and the HUD from the scene file, and
// the first frame starts every component. No window: this is the CPU work the screen would
// freeze for when the scene is entered.
//
//   ./build/bin/bench_scene_build
//
// Each benchmark runs five times and reports the median (the goal is 150 ms or less).
//
// Benchmarks:
//   BM_BuildGameScene/1   SceneManager::Load("Game") plus its first frame, in Traffic mode, as
//                         the first time in a run: the sound clips the game synthesises and the
//                         meshes assembled from parts are made afresh (caches emptied)
//   BM_BuildGameScene/0   the same with those kept from an earlier build (entering it again)

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/GameSetup.h"
#include "platform/audio/ClipLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/MeshLibrary.h"
#include "progress/GlobalValue.h"
#include "progress/Mode.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_BuildGameScene(benchmark::State& state) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  // A store of its own in a fresh folder, so no player's progress is read or written.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("citydrive-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::Prefs::Use(std::make_unique<engine::PrefStore>(folder / "prefs.db"));
  GameSetup::RegisterComponents();
  progress::GlobalValue::SetModeSelected(static_cast<int>(Mode::Traffic));
  for (auto _ : state) {
    state.PauseTiming();
    engine::Random::Seed(1);
    if (state.range(0)) {
      audio::ClipLoader::ClearCache();
      render::MeshLibrary::Forget();
    }
    auto e = std::make_unique<engine::Engine>();
    GameSetup::InstallSystems(*e);
    e->Scenes().LoadOrderAsset();
    state.ResumeTiming();
    if (!e->Scenes().Load("Game")) {
      state.SkipWithError("the Game scene cannot be loaded");
      break;
    }
    e->Step(kFrame);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  engine::Prefs::Store().Close();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BuildGameScene)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
