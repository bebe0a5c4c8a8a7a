#pragma once
// The scene's main camera object: the first shown object tagged "MainCamera".

namespace engine {
class Engine;
class Object;
} // namespace engine

class MainCamera {
public:
  static constexpr const char* kTag = "MainCamera";
  static engine::Object* Find(engine::Engine& engine);
};
