// Scene files: the loader, every registered component type reading its fields, and the first
// frames of the scene's life (created, enabled, started, a few frames).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"

namespace {

const nlohmann::json* g_scene = nullptr;

engine::Engine& TheEngine() {
  static std::unique_ptr<engine::Engine> engine = [] {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    // The preference store first, so it outlives this engine at exit (the engine saves into it).
    (void)engine::Prefs::Store();
    // An empty assets folder: a scene asking for another scene, a sound table or a texture
    // gets nothing, and the run stays with the input.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "citydrive-fuzz-no-assets";
    std::filesystem::create_directories(empty);
    engine::Assets::SetRoot(empty);
    GameSetup::RegisterComponents();
    auto e = std::make_unique<engine::Engine>();
    GameSetup::InstallSystems(*e);
    e->Scenes().RegisterBuilder("Fuzz", [](engine::Engine& en, engine::Scene& s) {
      if (g_scene) engine::SceneLoader::Build(en, s, *g_scene, "scenes/Fuzz");
    });
    return e;
  }();
  return *engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& e = TheEngine();
  const nlohmann::json scene = nlohmann::json::parse(data, data + size, nullptr, false);
  if (scene.is_discarded()) return 0;
  g_scene = &scene;
  e.Scenes().Load("Fuzz");
  g_scene = nullptr;
  for (int i = 0; i < 3; ++i) e.Step(1.0 / 60.0);
  engine::Log::Clear();
  return 0;
}
