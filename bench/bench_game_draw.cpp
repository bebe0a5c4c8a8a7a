// What a frame of the driving scene costs to draw: the shipped Game scene in Traffic mode at
// 1280x720 in a hidden window (SDL_VIDEODRIVER=offscreen where there is no display), the
// built-in driver cruising the streets with the traffic round it, the HUD on top. Each
// iteration is one 1/60 s engine frame plus glFinish, so the time is what the GPU (llvmpipe
// here) really spent.
//
//   SDL_VIDEODRIVER=offscreen ./build/bin/bench_game_draw --benchmark_min_time=5
//   LP_NUM_THREADS=2 taskset -c 0,1 ...    imitates a two-core machine
//
// Counters: fps (frames per second of the iterations), cpu_ms (processor time of the whole
// process, rasteriser threads included, per frame: steadier than fps on a busy machine),
// longest_ms (the longest frame), draws (draw calls per frame), triangles (drawn per frame, the
// mean of the frames measured; the shadow map's not counted).
// CITYDRIVE_BENCH_SHOT=<prefix> writes one picture per benchmark, <prefix>-L-S.png.
// What one feature costs, measured in one run so the machine's load falls on both sides alike:
// CITYDRIVE_BENCH_TOGGLE=antialiasing or =shadows switches it off every other frame (warm-up
// included) and adds cpu_on_ms / cpu_off_ms and wall_on_ms / wall_off_ms, the frames with the
// level's own setting and those with the feature off (figures from separate runs on a busy
// machine differ by more than most features cost).
// To see what costs what: CITYDRIVE_BENCH_HIDE="|Building View|Street View|" (object names
// between bars, or "all") hides those renderers; CITYDRIVE_BENCH_COUNT=1 lists the shown
// renderers by mesh and object name with their triangles.
//
// Benchmarks:
//   BM_DrawGame/L/S   quality level L (0-3, as the player can choose it; 3 is every effect on)
//                     with the 3D picture drawn at S % of the window

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/MeshRenderer.h"
#include <cstdlib>
#include <cstdio>
#include <map>
#include "platform/render/Mesh.h"
#include <vector>
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiScreen.h"
#include "progress/GlobalValue.h"
#include "presentation/QualityManager.h"
#include "progress/Mode.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

double ProcessSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void BM_DrawGame(benchmark::State& state) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("citydrive-draw-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::Prefs::Use(std::make_unique<engine::PrefStore>(folder / "prefs.db"));
  GameSetup::RegisterComponents();
  progress::GlobalValue::SetModeSelected(static_cast<int>(Mode::Traffic));
  engine::Random::Seed(1);
  {
    render::Window window;
    render::Window::Options o;
    o.hidden = true;
    o.vsync = 0;
    if (!window.Open(o)) {
      state.SkipWithError("no GL 3.3 context (set SDL_VIDEODRIVER=offscreen without a display)");
      return;
    }
    engine::Engine e;
    GameSetup::InstallSystems(e);
    ui::UiScreen::Of(e).SetSize(glm::vec2(window.DrawableSize()));
    auto* renderer = e.AddSystem<render::Renderer>(window);
    QualityManager::StoreOverride(static_cast<int>(state.range(0)));
    e.Scenes().LoadOrderAsset();
    if (!renderer->Ready() || !e.Scenes().Load("Game")) {
      state.SkipWithError("no renderer or no Game scene");
      return;
    }
    e.Step(kFrame);
    e.Step(kFrame);
    render::QualitySettings::SetVSyncCount(0);
    render::QualitySettings::SetRenderScale(static_cast<float>(state.range(1)) / 100.0f);
    std::ostringstream log;
    Autoplay driver(e, log);
    std::string why;
    if (!driver.Begin("cruise", 1e6, why)) {
      state.SkipWithError(("autoplay: " + why).c_str());
      return;
    }
    const std::string toggle = std::getenv("CITYDRIVE_BENCH_TOGGLE") ? std::getenv("CITYDRIVE_BENCH_TOGGLE") : "";
    if (!toggle.empty() && toggle != "antialiasing" && toggle != "shadows") {
      state.SkipWithError("CITYDRIVE_BENCH_TOGGLE: antialiasing or shadows");
      return;
    }
    const bool antiAliasing = render::QualitySettings::AntiAliasing();
    const render::ShadowQuality shadows = render::QualitySettings::Shadows();
    // Frame `i` with the level's own setting (even) or the feature off (odd).
    auto setFeature = [&](long i) {
      const bool off = (i & 1) != 0;
      if (toggle == "antialiasing") render::QualitySettings::SetAntiAliasing(antiAliasing && !off);
      if (toggle == "shadows") render::QualitySettings::SetShadows(off ? render::ShadowQuality::Disable : shadows);
    };
    for (int i = 0; i < 60; ++i) { // under way, buffers made
      setFeature(i);
      e.Step(kFrame);
      driver.Step();
    }
    if (const char* hide = std::getenv("CITYDRIVE_BENCH_HIDE")) {
      std::vector<render::MeshRenderer*> off;
      for (auto* r : render::MeshRenderer::Enabled())
        if (std::string(hide) == "all" || std::string(hide).find("|" + r->GetObject().Name() + "|") != std::string::npos) off.push_back(r);
      for (auto* r : off) r->SetEnabled(false);
    }
    if (std::getenv("CITYDRIVE_BENCH_COUNT")) {
      std::map<std::string, std::pair<int, long long>> per;
      for (auto* r : render::MeshRenderer::Enabled())
        if (r->GetMesh()) {
          auto& p = per[r->GetMesh()->Name() + " " + r->GetObject().Name()];
          ++p.first;
          p.second += static_cast<long long>(r->GetMesh()->TriangleCount());
        }
      for (auto& [k, v] : per) std::printf("%-40s %5d %8lld\n", k.c_str(), v.first, v.second);
    }
    if (const char* shot = std::getenv("CITYDRIVE_BENCH_SHOT")) {
      renderer->CaptureNextFrame(std::string(shot) + "-" + std::to_string(state.range(0)) + "-" +
                                 std::to_string(state.range(1)) + ".png");
      e.Step(kFrame);
      driver.Step();
    }
    renderer->Finish();
    double longest = 0;
    const double cpu0 = ProcessSeconds();
    const long long triangles0 = renderer->RunTotals().triangles;
    double sideCpu[2] = {0, 0}, sideWall[2] = {0, 0};
    long frame = 0;
    for (auto _ : state) {
      const int side = static_cast<int>(frame & 1);
      setFeature(frame++);
      const double c0 = ProcessSeconds();
      const auto t0 = std::chrono::steady_clock::now();
      e.Step(kFrame);
      driver.Step();
      renderer->Finish();
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      longest = std::max(longest, wall);
      sideWall[side] += wall;
      sideCpu[side] += ProcessSeconds() - c0;
    }
    const double cpu = ProcessSeconds() - cpu0;
    const auto& s = renderer->LastStats();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = cpu * 1000.0 / frames;
    state.counters["longest_ms"] = longest * 1000.0;
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer->RunTotals().triangles - triangles0) / frames;
    if (!toggle.empty()) {
      const double on = std::max(1.0, std::ceil(frames / 2.0)), off = std::max(1.0, std::floor(frames / 2.0));
      state.counters["cpu_on_ms"] = sideCpu[0] * 1000.0 / on;
      state.counters["cpu_off_ms"] = sideCpu[1] * 1000.0 / off;
      state.counters["wall_on_ms"] = sideWall[0] * 1000.0 / on;
      state.counters["wall_off_ms"] = sideWall[1] * 1000.0 / off;
    }
    driver.Stop();
  }
  render::QualitySettings::Reset();
  engine::Prefs::Store().Close();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DrawGame)
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({2, 100})
    ->Args({3, 100})
    ->Args({1, 75})
    ->Args({1, 50})
    ->Args({3, 75})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
