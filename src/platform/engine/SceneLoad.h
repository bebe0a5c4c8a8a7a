#pragma once
// A scene loading in the background. Progress runs from 0 to 0.9 while the data loads and
// stays at 0.9 while activation is held back; once activation is allowed the scene switches at
// the end of that frame and progress reads 1. Once the data is read, the scene's objects are
// built from it at the start of the next frame (no hook runs: they are out of play until the
// switch), so the switch itself only starts their lifecycle.

#include <future>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Scene;

class SceneLoad {
public:
  explicit SceneLoad(std::string sceneName);
  ~SceneLoad();
  SceneLoad(const SceneLoad&) = delete;
  SceneLoad& operator=(const SceneLoad&) = delete;

  const std::string& SceneName() const { return sceneName_; }
  float Progress() const { return done_ ? 1.0f : (ready_ ? 0.9f : 0.0f); }
  bool IsDone() const { return done_; }
  bool IsReady() const { return ready_; }
  bool Failed() const { return failed_; }
  bool AllowActivation() const { return allowActivation_; }
  void SetAllowActivation(bool allow) { allowActivation_ = allow; }

private:
  friend class SceneManager;

  std::string sceneName_;
  std::future<std::optional<nlohmann::json>> pending_;
  std::optional<nlohmann::json> data_;
  std::unique_ptr<Scene> built_; // the objects built ahead, lifecycle not started
  bool ready_ = false;
  bool done_ = false;
  bool failed_ = false;
  bool allowActivation_ = false;
};

} // namespace engine
