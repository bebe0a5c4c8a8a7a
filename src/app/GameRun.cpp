#include "app/GameRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include "app/AutoplayRun.h"
#include "app/GameScriptDriver.h"
#include "app/GameSetup.h"
#include "app/ScriptParser.h"
#include "app/SceneSwitchTimer.h"
#include "app/ScriptRunner.h"
#include "app/WindowSettings.h"
#include "audio/SoundManager.h"
#include "game/GameController.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/currency/CurrencyStore.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/HeapTrimmer.h"
#include "platform/device/Application.h"
#include "platform/device/LocalConfig.h"
#include "platform/device/ProcessMemory.h"
#include "platform/engine/Assets.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InstanceLock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Controls.h"
#include "platform/input/SdlInputBridge.h"
#include "platform/render/GraphicsMemory.h"
#include "platform/render/Renderer.h"
#include "platform/traffic/CityTextures.h"
#include "platform/render/SpriteSynth.h"
#include "platform/render/Window.h"
#include "platform/ui/UiScreen.h"
#include "platform/vehicle/PlayerInput.h"
#include "platform/vehicle/VehicleSettings.h"
#include "presentation/QualityManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
std::atomic<bool> g_stop{false};

// Ctrl+C or a polite kill ends the run at the next frame boundary, so progress is saved.
void RequestStop(int) { g_stop = true; }

// Interrupted, or the player quit from a menu.
bool StopRequested() { return g_stop || device::Application::QuitRequested(); }

// Leaving the window in the middle of a drive pauses it, as the pause button would; a game
// already paused, or not under way (briefings, results), is left as it is.
void PauseForFocusLoss() {
  GameController* game = GameController::ins();
  if (!game) return;
  game->SaveProgress(); // the game may never come back from the background
  if (!game->startTimer) return;
  if (engine::Object* pause = game->PauseCanvas.Get(); pause && pause->ActiveSelf()) return;
  game->Pause_Resume(true);
}

// The window and its renderer, or null (logged) when no window can be had: the run goes on
// headless then. With a window, its keyboard, mouse, touch and gamepad events feed the game's
// input through `inputBridge`, which lives as long as the engine.
render::Renderer* OpenWindow(render::Window& window, const render::Window::Options& options, engine::Engine& engine,
                             std::unique_ptr<input::SdlInputBridge>& inputBridge) {
  SoundManager::MakeClipsAhead(); // made while the window opens, ready for the first frame
  if (!window.Open(options)) {
    engine::Log::Error("no window (" + window.Error() + "): running headless");
    return nullptr;
  }
  window.SetIcon(render::SpriteSynth::AppIcon());
  // What the driver says about graphics memory (the quality selection reads and logs it).
  device::DeviceInfo::ReportDriverGraphicsMemory(render::GraphicsMemory::QueryDriverMegabytes());
  // A windowed run is heard: the sound device (or, without one, silence and one log line).
  audio::AudioOutput::Current().SetBackend(audio::OpenAlBackend::OpenOrSilent());
  audio::ClipSynth::MakeCarClipsAhead(); // ready before the driving scene's first car
  inputBridge = std::make_unique<input::SdlInputBridge>(engine);
  inputBridge->SetControls(input::Controls::Current());
  inputBridge->EnableGamepads();
  inputBridge->SetGamepadListener([](const input::SdlInputBridge::Gamepad& p) {
    vehicle::PlayerInput::Gamepad pad;
    pad.connected = p.connected;
    pad.steer = p.steer;
    pad.throttle = p.throttle;
    pad.brake = p.brake;
    pad.handbrake = p.handbrake;
    vehicle::PlayerInput::Instance().SetGamepad(pad);
  });
  // A device that can be tilted steers by it (in the tilt style); without one the tilt stays level.
  inputBridge->SetTiltListener([](const glm::vec3& gravity) { vehicle::PlayerInput::Instance().SetTilt(gravity); });
  inputBridge->EnableTilt();
  window.AddEventListener([bridge = inputBridge.get()](const SDL_Event& e) { bridge->Handle(e); });
  window.AddFocusListener([](bool focused) {
    if (!focused) PauseForFocusLoss();
  });
  ui::UiScreen::Of(engine).SetSize(glm::vec2(window.DrawableSize()));
  render::Renderer* renderer = engine.AddSystem<render::Renderer>(window);
  engine.AddSystem<device::HeapTrimmer>(engine); // a built scene's free heap pages go back
  // The city's pictures are painted meanwhile, ready when the driving scene is entered.
  if (renderer->Ready()) traffic::CityTextures::PaintAhead();
  return renderer->Ready() ? renderer : nullptr;
}

// Draws one more frame into `file`; false (logged) when there is no renderer or the picture
// could not be written.
bool TakeScreenshot(render::Renderer* renderer, engine::Engine& engine, const std::string& file) {
  if (renderer) {
    renderer->CaptureNextFrame(std::filesystem::path(file));
    engine.Step(kFrame);
  }
  if (renderer && renderer->LastCaptureWritten()) return true;
  engine::Log::Error("no screenshot written to " + file);
  return false;
}

// One line at the end of a drawn run: how fast it drew, how many draw calls a frame took, the
// longest frame after the first (the worst stall a player saw, scene switches included), the
// scale the 3D picture was drawn at in the end and the frame rate of the last scene alone.
void ReportFrameRate(const render::Renderer& renderer) {
  const render::Renderer::Totals& t = renderer.RunTotals();
  char line[256];
  std::snprintf(line, sizeof line,
                "drawn: %lld frames in %.1f s, %.1f frames per second, %.1f draw calls per frame, longest frame "
                "%.1f ms (frame %lld), 3D at %.0f %%, last scene %.1f frames per second",
                t.frames, t.seconds, t.FramesPerSecond(), t.DrawCallsPerFrame(), t.longestFrame * 1000.0,
                t.longestFrameAt, renderer.RenderScale() * 100.0, t.SceneFramesPerSecond());
  engine::Log::Debug(line);
}

// A scripted run steps 1/60 s frames; with a window they are paced to the clock, so a person
// can watch the script play.
int RunScript(const std::vector<ScriptCommand>& script, engine::Engine& engine, render::Window& window) {
  ScriptRunner runner(engine, std::cout);
  GameScriptDriver driver(engine);
  runner.SetDriver(&driver);
  const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kFrame));
  auto next = std::chrono::steady_clock::now();
  runner.SetFrame([&] {
    if (StopRequested() || (window.IsOpen() && !window.PollEvents())) return false;
    if (window.IsOpen()) std::this_thread::sleep_until(next += frame);
    engine.Step(kFrame);
    return true;
  });
  return runner.Run(script);
}

} // namespace

int GameRun::Run() {
  // A script is read and checked before anything starts: one that does not parse plays nothing.
  std::vector<ScriptCommand> script;
  if (cl_.script) {
    ScriptParser::Result parsed = ScriptParser::ParseFile(*cl_.script);
    if (!parsed.Ok()) return ScriptRunner::ReportParseErrors(parsed, std::cout);
    script = std::move(parsed.commands);
  }
  engine::Random::Seed(cl_.seed.value_or(1));
  device::Application::Reset();
  // From here on a stop asked for at any moment (while the first scene loads, too) ends the run
  // at the next frame boundary the normal way, progress saved; none is lost to a default kill.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);

  const std::filesystem::path dataDir = engine::DataFolder::Resolve(cl_.dataDir);
  // One game per data folder: two would each save over the other's progress.
  std::unique_ptr<engine::InstanceLock> folderLock;
  if (!dataDir.empty()) {
    engine::InstanceLock::Outcome lock;
    folderLock = engine::InstanceLock::Take(dataDir, lock);
    if (lock == engine::InstanceLock::Outcome::HeldByOther) {
      std::fprintf(stderr, "citydrive: another copy of the game is using the data folder %s; close it first\n",
                   dataDir.c_str());
      return 1;
    }
    if (lock == engine::InstanceLock::Outcome::Unavailable)
      engine::Log::Warning("Data folder " + dataDir.string() + " cannot be locked; another copy of the game could share it");
  }
  if (!dataDir.empty())
    engine::Prefs::Use(std::make_unique<engine::PrefStore>(dataDir / "prefs.db"));
  else
    engine::Prefs::Use(std::make_unique<engine::PrefStore>());
  if (const auto config = engine::Assets::Resolve("Currency")) currency::CurrencyStore::LoadConfig(*config);

  int exitCode = 0;
  {
    render::Window window; // outlives the engine, whose renderer frees its GL objects first
    // Headless runs let background scene loads finish in the frame after they were asked for, so
    // they repeat exactly; a windowed run lets them finish when they finish, off the main thread.
    engine::Engine::Options options;
    options.deterministicLoads = cl_.headless;
    engine::Engine engine(options);
    std::unique_ptr<input::SdlInputBridge> inputBridge; // set up with the window, gone before the engine
    GameSetup::RegisterComponents();
    GameSetup::InstallSystems(engine);
    // The ad network and analytics stand-ins keep their settings and stores beside the prefs.
    device::LocalConfig::SetDataFolder(dataDir);
    // The player's key and button bindings (Controls.json), read once per run.
    input::Controls::SetCurrent(input::Controls::Load());
    // The on-screen steering the player chose last time.
    vehicle::VehicleSettings::RestoreMobileInputStyle();
    // Graphics choices from the command line are kept like the settings screen's.
    if (cl_.quality) QualityManager::StoreOverride(*cl_.quality);
    WindowSettings::ApplyRenderScale(cl_, cl_.headless || cl_.frames || cl_.screenshot);
    engine::SceneManager& scenes = engine.Scenes();
    render::Renderer* renderer = nullptr; // set when the run has a window to draw in
    SceneSwitchTimer* switchTimer = nullptr; // with a window: how smooth the way into the game is
    if (cl_.autoplay) {
      // The built-in driver plays the game scene in 1/60 s frames; with a window they are
      // drawn as they go.
      renderer = cl_.headless ? nullptr : OpenWindow(window, WindowSettings::WindowOptions(cl_), engine, inputBridge);
      if (renderer) switchTimer = engine.AddSystem<SceneSwitchTimer>(engine, "MainMenu", AutoplayRun::kScene);
      Mode mode = Mode::Free;
      AutoplayRun::ParseMode(cl_.mode.value_or("free"), mode);
      scenes.LoadOrderAsset();
      exitCode = AutoplayRun::Play(engine, *cl_.autoplay, mode, cl_.seconds.value_or(60.0), std::cout, [&] {
        if (StopRequested() || (window.IsOpen() && !window.PollEvents())) return false;
        engine.Step(kFrame);
        return true;
      });
    } else if (!scenes.LoadOrderAsset() || scenes.Order().empty() || !scenes.Load(0)) {
      engine::Log::Error("the first scene of the scene order cannot be loaded; nothing to play");
      exitCode = 1;
    } else {
      renderer = cl_.headless ? nullptr : OpenWindow(window, WindowSettings::WindowOptions(cl_), engine, inputBridge);
      if (renderer) switchTimer = engine.AddSystem<SceneSwitchTimer>(engine, "MainMenu", AutoplayRun::kScene);
      // Headless, counted (--frames) and screenshot runs step 1/60 s frames so they repeat
      // exactly; a played run follows the clock.
      const bool fixedStep = !window.IsOpen() || cl_.frames || cl_.screenshot;
      auto last = std::chrono::steady_clock::now();
      if (cl_.script) exitCode = RunScript(script, engine, window);
      for (long long i = 0; !cl_.script && !StopRequested() && (!cl_.frames || i < *cl_.frames); ++i) {
        if (window.IsOpen() && !window.PollEvents()) break;
        double dt = kFrame;
        if (!fixedStep) {
          const auto now = std::chrono::steady_clock::now();
          dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.25);
          last = now;
        }
        engine.Step(dt);
      }
    }
    // The frame-rate line covers the frames played; the screenshot's frame, with its read-back
    // and file write, is not one a player waits through.
    if (renderer) ReportFrameRate(*renderer);
    // And how much memory the run held at its peak (scripts/measure-memory reads this line).
    if (renderer) engine::Log::Debug(device::ProcessMemory::Describe(device::ProcessMemory::Now()));
    // Every kind of run (played, counted, scripted, autoplay) ends the same way: the frame
    // after its last one is drawn into the picture.
    if (cl_.screenshot && !TakeScreenshot(renderer, engine, *cl_.screenshot)) exitCode = 1;
    if (switchTimer && switchTimer->Switches() > 0) {
      // Where it fell: the driving scene's first frame holds the switch and the scene's start-up.
      char where[64] = "a loading frame";
      if (switchTimer->LongestFrameInGame() > 0)
        std::snprintf(where, sizeof where, "the driving scene's frame %d", switchTimer->LongestFrameInGame());
      char line[160];
      std::snprintf(line, sizeof line, "menu to game: %d switches, longest frame %.1f ms (%s)", switchTimer->Switches(),
                    switchTimer->LongestFrame() * 1000.0, where);
      engine::Log::Debug(line);
    }
    WindowSettings::Remember(window);
  }
  // The engine's end saved the preferences; close the store so the file is complete on disk.
  engine::Prefs::Store().Close();
  audio::AudioOutput::Current().SetBackend(nullptr); // closes the sound device before exit
  return exitCode;
}
