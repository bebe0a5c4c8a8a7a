#include "app/GameRun.h"

#include <atomic>
#include <csignal>
#include <memory>

#include "app/GameSetup.h"
#include "platform/currency/CurrencyStore.h"
#include "platform/engine/Assets.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
std::atomic<bool> g_stop{false};

// Ctrl+C or a polite kill ends the run at the next frame boundary, so progress is saved.
void RequestStop(int) { g_stop = true; }

} // namespace

int GameRun::Run() {
  engine::Random::Seed(cl_.seed.value_or(1));

  const std::filesystem::path dataDir = engine::DataFolder::Resolve(cl_.dataDir);
  if (!dataDir.empty())
    engine::Prefs::Use(std::make_unique<engine::PrefStore>(dataDir / "prefs.db"));
  else
    engine::Prefs::Use(std::make_unique<engine::PrefStore>());
  if (const auto config = engine::Assets::Resolve("Currency")) currency::CurrencyStore::LoadConfig(*config);

  int exitCode = 0;
  {
    engine::Engine engine;
    GameSetup::RegisterComponents();
    GameSetup::InstallSystems(engine);
    engine::SceneManager& scenes = engine.Scenes();
    if (!scenes.LoadOrderAsset() || scenes.Order().empty() || !scenes.Load(0)) {
      engine::Log::Error("the first scene of the scene order cannot be loaded; nothing to play");
      exitCode = 1;
    } else {
      if (!cl_.headless) engine::Log::Debug("no window backend in this build yet: running headless");
      std::signal(SIGINT, RequestStop);
      std::signal(SIGTERM, RequestStop);
      // Frames of 1/60 s: --frames of them, or until interrupted.
      for (long long i = 0; !g_stop && (!cl_.frames || i < *cl_.frames); ++i) engine.Step(kFrame);
    }
  }
  // The engine's end saved the preferences; close the store so the file is complete on disk.
  engine::Prefs::Store().Close();
  return exitCode;
}
