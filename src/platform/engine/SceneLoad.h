#pragma once
// A scene loading in the background. Progress runs from 0 to 0.9 while the data loads and
// stays at 0.9 while activation is held back; once activation is allowed the scene switches at
// the end of that frame and progress reads 1.

#include <future>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class SceneLoad {
public:
  explicit SceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}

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
  bool ready_ = false;
  bool done_ = false;
  bool failed_ = false;
  bool allowActivation_ = false;
};

} // namespace engine
