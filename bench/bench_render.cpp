// What a frame of the city costs to draw at 1280x720 (hidden window; run it with
// SDL_VIDEODRIVER=offscreen where there is no display): about 2,000 building blocks on a
// ground plane, 40 cars (body and four wheels each) moving every frame, a sun, fog, and the
// camera behind one car, and a HUD (panel, texts, fuel bar, radial timer). Each iteration is one engine frame plus glFinish, so the time is what
// the GPU (llvmpipe here) really spent.
//
//   SDL_VIDEODRIVER=offscreen ./build/bin/bench_render --benchmark_min_time=2
//
// Counters: fps (frames per second of the iterations), draws (draw calls per frame, shadow pass
// included), shadow_draws, instances (mesh renderers drawn), triangles.
// CITYDRIVE_BENCH_SHOT=<file.png> writes one picture of the scene (shadows on) to look at.
//
// Benchmarks:
//   BM_DrawCity/1/S   hard shadows on, shadow map S x S texels (2048 is the renderer's default)
//   BM_DrawCity/0/0   shadows off

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Window.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScreen.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBlocksPerSide = 45; // 2,025 blocks
constexpr int kCars = 40;

struct City {
  render::Window window;
  std::unique_ptr<engine::Engine> engine;
  render::Renderer* renderer = nullptr;
  std::vector<engine::Object*> cars;
  engine::Object* camera = nullptr;
  float time = 0;

  bool Open(int shadowMapSize) {
    render::Window::Options o;
    o.hidden = true;
    o.vsync = 0;
    if (!window.Open(o)) return false;
    engine = std::make_unique<engine::Engine>();
    render::RegisterRenderComponents();
    ui::UiScreen::Of(*engine);
    render::Renderer::Options options;
    if (shadowMapSize > 0) options.shadowMapSize = shadowMapSize;
    renderer = engine->AddSystem<render::Renderer>(window, options);
    render::QualitySettings::SetVSyncCount(0);
    Build();
    return renderer->Ready();
  }

  engine::Object* Shape(const std::string& name, const std::string& mesh, glm::vec3 p, glm::vec3 s, glm::vec4 c,
                        engine::Object* parent = nullptr) {
    engine::Object* o = engine->CreateObject(name);
    if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
    o->GetTransform().SetLocalPosition(p);
    o->GetTransform().SetLocalScale(s);
    auto* r = o->AddComponent<render::MeshRenderer>();
    r->mesh = mesh;
    r->color = c;
    return o;
  }

  void Build() {
    engine::Object* sun = engine->CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<render::Light>();
    engine->CreateObject("Environment")->AddComponent<render::Environment>();
    const float pitch = 16.0f; // a block and its street
    const float half = pitch * kBlocksPerSide / 2;
    Shape("Ground", "Plane", {0, 0, 0}, {half * 2.2f, 1, half * 2.2f}, {0.35f, 0.37f, 0.35f, 1})
        ->GetComponent<render::MeshRenderer>()
        ->castShadows = false;
    for (int i = 0; i < kBlocksPerSide * kBlocksPerSide; ++i) {
      const int x = i % kBlocksPerSide, z = i / kBlocksPerSide;
      const float h = 6.0f + static_cast<float>((x * 7 + z * 13) % 9) * 4.0f;
      const float shade = 0.55f + 0.05f * static_cast<float>((x + z) % 6);
      Shape("Block", "Box", {x * pitch - half, h / 2, z * pitch - half}, {10, h, 10},
            {shade, shade * 0.95f, shade * 0.9f, 1});
    }
    for (int i = 0; i < kCars; ++i) {
      engine::Object* car = engine->CreateObject("Car");
      const glm::vec4 paint(((i + 7) * 37 % 10) / 10.0f, ((i + 7) * 53 % 10) / 10.0f, ((i + 7) * 71 % 10) / 10.0f, 1);
      Shape("Body", "CarBody", {0, 0.9f, 0}, {1.8f, 1.3f, 4.2f}, paint, car);
      for (int w = 0; w < 4; ++w)
        Shape("Wheel", "Wheel", {w % 2 ? 0.85f : -0.85f, 0.35f, w / 2 ? 1.35f : -1.35f}, {0.25f, 0.7f, 0.7f},
              glm::vec4(1), car);
      cars.push_back(car);
    }
    Hud();
    camera = engine->CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<render::Camera>()->farClipPlane = 600;
    Move();
  }

  // A driving HUD: a coin panel with text, a fuel bar and a radial countdown.
  void Hud() {
    auto widget = [&](const std::string& name, glm::vec2 anchor, glm::vec2 min, glm::vec2 max, auto* type) {
      engine::Object* o = engine->CreateObject(name);
      auto* w = o->AddComponent<std::remove_pointer_t<decltype(type)>>();
      w->anchorMin = w->anchorMax = anchor;
      w->offsetMin = min;
      w->offsetMax = max;
      return w;
    };
    widget("pnlCoins", glm::vec2(0, 1), {20, -80}, {300, -20}, static_cast<ui::Image*>(nullptr))->color = {0, 0, 0, 0.5f};
    auto* coins = widget("txtTotalCoins", glm::vec2(0, 1), {36, -80}, {300, -20}, static_cast<ui::Text*>(nullptr));
    coins->text = "Coins 1,250";
    coins->fontSize = 36;
    coins->alignment = ui::TextAlignment::Left;
    auto* fuel = widget("imgFuel", glm::vec2(0.5f, 0), {-200, 30}, {200, 50}, static_cast<ui::Image*>(nullptr));
    fuel->color = {0.2f, 0.9f, 0.3f, 0.9f};
    fuel->fillMethod = ui::FillMethod::Horizontal;
    fuel->SetFillAmount(0.7f);
    auto* timer = widget("imgTimer", glm::vec2(1, 1), {-120, -120}, {-20, -20}, static_cast<ui::Image*>(nullptr));
    timer->color = {1, 0.8f, 0.1f, 0.9f};
    timer->fillMethod = ui::FillMethod::Radial360;
    timer->SetFillAmount(0.6f);
    auto* speed = widget("txtSpeed", glm::vec2(1, 0), {-300, 20}, {-30, 90}, static_cast<ui::Text*>(nullptr));
    speed->text = "72 km/h";
    speed->fontSize = 48;
    speed->alignment = ui::TextAlignment::Right;
  }

  // Cars drive along the streets between the blocks; the camera follows the first one.
  void Move() {
    const float pitch = 16.0f, half = pitch * kBlocksPerSide / 2;
    for (int i = 0; i < kCars; ++i) {
      const float street = static_cast<float>(i % 20) * pitch * 2 + pitch / 2 - half;
      const float along = std::fmod(time * 12.0f + static_cast<float>(i) * 23.0f, half * 2) - half;
      engine::Transform& t = cars[static_cast<std::size_t>(i)]->GetTransform();
      if (i < 20) {
        t.SetPosition({street, 0, along});
        t.SetEulerAngles({0, 0, 0});
      } else {
        t.SetPosition({along, 0, street});
        t.SetEulerAngles({0, 90, 0});
      }
    }
    engine::Transform& lead = cars[0]->GetTransform();
    camera->GetTransform().SetPosition(lead.Position() - lead.Forward() * 7.0f + glm::vec3(0, 3.0f, 0));
    camera->GetTransform().LookAt(lead.Position() + lead.Forward() * 4.0f + glm::vec3(0, 1.0f, 0));
  }

  void Frame() {
    time += static_cast<float>(kFrame);
    Move();
    engine->Step(kFrame);
    renderer->Finish();
  }
};

void BM_DrawCity(benchmark::State& state) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  City city;
  if (!city.Open(static_cast<int>(state.range(1)))) {
    state.SkipWithError("no GL 3.3 context (set SDL_VIDEODRIVER=offscreen without a display)");
    return;
  }
  render::QualitySettings::SetShadows(state.range(0) ? render::ShadowQuality::HardOnly
                                                     : render::ShadowQuality::Disable);
  for (int i = 0; i < 5; ++i) city.Frame(); // warm up: buffers and textures made
  if (const char* shot = std::getenv("CITYDRIVE_BENCH_SHOT"); shot && state.range(0)) {
    city.renderer->CaptureNextFrame(std::string(shot));
    city.Frame();
  }
  for (auto _ : state) city.Frame();
  const auto& s = city.renderer->LastStats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = s.drawCalls;
  state.counters["shadow_draws"] = s.shadowDrawCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = static_cast<double>(s.triangles);
  city.engine.reset();
  render::QualitySettings::Reset();
}
BENCHMARK(BM_DrawCity)->Args({1, 2048})->Args({1, 1024})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
