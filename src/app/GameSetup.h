#pragma once
// What every run of the game sets up on an engine, shared by main() and the test fixtures so
// both run the same game: the component types scene data may name, and the platform systems in
// the frame loop.

namespace engine {
class Engine;
}

class GameSetup {
public:
  // Registers every component type of every folder with the scene loader (idempotent).
  static void RegisterComponents();
  // Adds the platform systems (audio, physics, interface, input, ad network, analytics) to
  // `engine`, and resets the audio output and manager for a fresh run.
  static void InstallSystems(engine::Engine& engine);
};
