#include "platform/engine/SceneManager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

namespace engine {

SceneLoad::SceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}
SceneLoad::~SceneLoad() = default;

SceneManager::~SceneManager() { DropBackgroundLoads(); }

void SceneManager::DropBackgroundLoads() {
  // A load may be held on to (a loading screen's field) after its engine is gone: the objects
  // it built go now, with the engine they belong to.
  for (auto& load : background_) {
    load->failed_ = true;
    load->built_.reset();
  }
  background_.clear();
}

bool SceneManager::LoadOrderAsset(const std::string& resourcePath) {
  const auto j = Assets::LoadJson(resourcePath);
  if (!j || !j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
    Log::Error("scene order missing or malformed: " + resourcePath);
    return false;
  }
  std::vector<std::string> names;
  for (const auto& n : (*j)["scenes"])
    if (n.is_string()) names.push_back(n.get<std::string>());
  order_ = std::move(names);
  return true;
}

int SceneManager::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (order_[i] == name) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> SceneManager::NameAt(int index) const {
  if (index < 0 || index >= static_cast<int>(order_.size())) return std::nullopt;
  return order_[static_cast<std::size_t>(index)];
}

bool SceneManager::Exists(const std::string& name) const {
  return builders_.count(name) > 0 || Assets::Exists("scenes/" + name);
}

std::optional<nlohmann::json> SceneManager::ReadData(const std::string& name) const {
  return Assets::LoadJson("scenes/" + name);
}

bool SceneManager::Usable(const std::string& name, const std::optional<nlohmann::json>& data) const {
  // A scene file that is there but cannot be read is an error, not an empty scene.
  if (Assets::Exists("scenes/" + name) && !(data && data->is_object())) {
    Log::Error("scene " + name + " cannot be loaded: its file is damaged or not a scene object");
    return false;
  }
  return true;
}

Scene* SceneManager::Active() const { return engine_.ActiveScene(); }

bool SceneManager::Load(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("scene not found: " + name);
    return false;
  }
  const auto data = ReadData(name);
  if (!Usable(name, data)) return false;
  if (engine_.InFrame()) {
    requested_ = name;
    return true;
  }
  SwitchTo(name, data);
  return true;
}

bool SceneManager::Load(int orderIndex) {
  const auto name = NameAt(orderIndex);
  if (!name) {
    Log::Error("no scene at position " + std::to_string(orderIndex) + " of the scene order");
    return false;
  }
  return Load(*name);
}

std::shared_ptr<SceneLoad> SceneManager::LoadInBackground(const std::string& name) {
  auto load = std::make_shared<SceneLoad>(name);
  if (!Exists(name)) {
    Log::Error("scene not found: " + name);
    load->failed_ = true;
    return load;
  }
  // The data is read and parsed on a worker thread; objects are built on the main thread at
  // activation, since hooks run there.
  load->pending_ = std::async(std::launch::async, [name] { return Assets::LoadJson("scenes/" + name); });
  background_.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadInBackground(int orderIndex) {
  const auto name = NameAt(orderIndex);
  if (!name) {
    Log::Error("no scene at position " + std::to_string(orderIndex) + " of the scene order");
    auto failed = std::make_shared<SceneLoad>("");
    failed->failed_ = true;
    return failed;
  }
  return LoadInBackground(*name);
}

void SceneManager::PollLoads() {
  for (auto& load : background_) {
    if (load->ready_ || !load->pending_.valid()) continue;
    if (engine_.GetOptions().deterministicLoads ||
        load->pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      load->data_ = load->pending_.get();
      load->ready_ = true;
      if (!Usable(load->sceneName_, load->data_)) load->failed_ = true;
      // The objects are built now, while the loading screen is up, rather than in the frame of
      // the switch: that frame only has to start them.
      else if (load->data_) load->built_ = BuildObjects(load->sceneName_, *load->data_);
    }
  }
}

std::unique_ptr<Scene> SceneManager::BuildObjects(const std::string& name, const nlohmann::json& data) {
  auto scene = std::make_unique<Scene>(name, IndexOf(name));
  SceneLoader::Build(engine_, *scene, data, "scenes/" + name);
  return scene;
}

bool SceneManager::BackgroundLoadPending() const {
  for (const auto& load : background_)
    if (!load->failed_ && !load->done_) return true;
  return false;
}

const nlohmann::json* SceneManager::PendingSceneData() const {
  for (const auto& load : background_)
    if (load->ready_ && !load->failed_ && load->data_) return &*load->data_;
  return nullptr;
}

const Scene* SceneManager::PendingScene() const {
  for (const auto& load : background_)
    if (load->ready_ && !load->failed_ && load->built_) return load->built_.get();
  return nullptr;
}

bool SceneManager::BackgroundSwitchDue() const {
  if (requested_) return false;
  for (const auto& load : background_)
    if (load->ready_ && load->allowActivation_ && !load->failed_) return true;
  return false;
}

void SceneManager::SwitchIfRequested() {
  // A background load that is ready and allowed wins over nothing; an immediate request wins
  // over a background load.
  if (requested_) {
    const std::string name = *requested_;
    requested_.reset();
    // The file was readable when the load was asked for; one spoilt since keeps the scene.
    const auto data = ReadData(name);
    if (Usable(name, data)) SwitchTo(name, data);
    return;
  }
  for (std::size_t i = 0; i < background_.size(); ++i) {
    auto load = background_[i];
    if (!load->ready_ || !load->allowActivation_ || load->failed_) continue;
    background_.erase(background_.begin() + static_cast<long>(i));
    if (load->built_) {
      engine_.UnloadScenes();
      Start(std::move(load->built_));
    } else {
      SwitchTo(load->sceneName_, load->data_);
    }
    load->done_ = true;
    // Other pending loads were for the scene just left; they are dropped.
    DropBackgroundLoads();
    return;
  }
}

Scene* SceneManager::Build(const std::string& name, const std::optional<nlohmann::json>& data) {
  return Start(data ? BuildObjects(name, *data) : std::make_unique<Scene>(name, IndexOf(name)));
}

Scene* SceneManager::Start(std::unique_ptr<Scene> scene) {
  Scene* raw = scene.get();
  const std::string name = raw->Name();
  engine_.AdoptScene(std::move(scene));
  // A builder's objects are made with CreateObject and so start their lifecycle as it goes.
  if (auto it = builders_.find(name); it != builders_.end()) it->second(engine_, *raw);
  for (Object* root : raw->Roots()) engine_.StartLifecycle(*root);
  ++loadCount_;
  Log::Debug("scene loaded: " + name);
  return raw;
}

void SceneManager::SwitchTo(const std::string& name, const std::optional<nlohmann::json>& data) {
  engine_.UnloadScenes();
  Build(name, data);
}

Scene* SceneManager::LoadAdditive(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("scene not found: " + name);
    return nullptr;
  }
  const auto data = ReadData(name);
  if (!Usable(name, data)) return nullptr;
  Scene* previous = engine_.ActiveScene();
  Scene* scene = Build(name, data);
  if (previous) engine_.activeScene_ = previous;
  return scene;
}

} // namespace engine
