#pragma once
// What the platform sets up on an engine, below any game: the component types of the platform
// packages that scene data may name, and the platform systems in the frame loop. GameSetup adds
// the game's folders on top; the platform's own tests stand on this alone.

namespace engine {
class Engine;
}

class PlatformSetup {
public:
  // Registers the component types of every platform package with the scene loader (idempotent).
  static void RegisterComponents();
  // Adds the platform systems (audio, physics, interface, input, ad network, analytics) to
  // `engine`, and resets the audio output and manager for a fresh run.
  static void InstallSystems(engine::Engine& engine);
};
