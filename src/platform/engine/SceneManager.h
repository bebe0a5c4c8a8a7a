#pragma once
// Scene order, loading by name or position (at once, or in the background with activation held
// back), and named C++ builders for scenes that data cannot express.
//
// A scene is assets/scenes/<Name>.json and/or a registered builder (run after the data, before
// the lifecycle starts). Loading replaces every loaded scene; objects kept across scenes stay.
// A load asked for inside a frame happens at the end of that frame, so no hook ever runs on a
// half-destroyed scene; outside a frame (start-up, tests) it happens at once.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/SceneLoad.h"

namespace engine {

class Engine;
class Scene;

class SceneManager {
public:
  using Builder = std::function<void(Engine&, Scene&)>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The scene order; read from assets/scenes/SceneOrder.json ({"scenes": [names...]}).
  void SetOrder(std::vector<std::string> names) { order_ = std::move(names); }
  bool LoadOrderAsset(const std::string& resourcePath = "scenes/SceneOrder");
  const std::vector<std::string>& Order() const { return order_; }
  int IndexOf(const std::string& name) const;
  std::optional<std::string> NameAt(int index) const;

  void RegisterBuilder(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
  bool Exists(const std::string& name) const;

  // False (with an error line) when no scene of that name or position exists, or its file is
  // there but damaged (the scenes loaded stay as they are).
  bool Load(const std::string& name);
  bool Load(int orderIndex);
  std::shared_ptr<SceneLoad> LoadInBackground(const std::string& name);
  std::shared_ptr<SceneLoad> LoadInBackground(int orderIndex);
  // Builds a scene next to the loaded ones without unloading them (tests, tools).
  Scene* LoadAdditive(const std::string& name);

  Scene* Active() const;
  // Scene loads so far (the first scene included); lets tests wait for a switch.
  int LoadCount() const { return loadCount_; }
  // A background load is under way (still reading, or held back): a loading screen is up.
  bool BackgroundLoadPending() const;
  // A background load will switch scenes at the end of this frame (ready and allowed, with no
  // immediate load asked for, which would win).
  bool BackgroundSwitchDue() const;
  // The scene data of a background load that has been read and waits (null when none): what
  // the next scene will be built from, for work done ahead of its switch.
  const nlohmann::json* PendingSceneData() const;
  // The objects of that scene, built from its data and waiting out of play (no hook has run on
  // them, the engine's searches do not find them), or null: for work done ahead of the switch
  // that needs them as they will be (3D text's fonts).
  const Scene* PendingScene() const;

  // Frame phases (Engine).
  void PollLoads();
  void SwitchIfRequested();
  // Every background load is dropped (failed), with the objects built for it (the engine's end).
  void DropBackgroundLoads();

private:
  std::optional<nlohmann::json> ReadData(const std::string& name) const;
  // False (logged) when the scene has a file that did not read as a scene object.
  bool Usable(const std::string& name, const std::optional<nlohmann::json>& data) const;
  // The objects of a scene from its data, out of play (no hooks, not found by searches).
  std::unique_ptr<Scene> BuildObjects(const std::string& name, const nlohmann::json& data);
  Scene* Build(const std::string& name, const std::optional<nlohmann::json>& data);
  // Makes a built scene the active one: its builder runs, then its lifecycle starts.
  Scene* Start(std::unique_ptr<Scene> scene);
  void SwitchTo(const std::string& name, const std::optional<nlohmann::json>& data);

  Engine& engine_;
  std::vector<std::string> order_;
  std::map<std::string, Builder> builders_;
  std::optional<std::string> requested_;
  std::vector<std::shared_ptr<SceneLoad>> background_;
  int loadCount_ = 0;
};

} // namespace engine
