#pragma once
// What every run of the game sets up on an engine, shared by main() and the test fixtures so
// both run the same game: the component types scene data may name, and the platform systems in
// the frame loop.

namespace engine {
class Engine;
}

class GameSetup {
public:
  // Registers every component type of every folder with the scene loader (idempotent): the
  // platform's (PlatformSetup) and the game's.
  static void RegisterComponents();
  // Adds the platform systems to `engine` (PlatformSetup::InstallSystems); the game adds none.
  static void InstallSystems(engine::Engine& engine);
};
