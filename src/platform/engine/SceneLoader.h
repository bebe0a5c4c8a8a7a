#pragma once
// Turns scene data into objects, in passes: create every object and set its components' fields
// (references are only noted), resolve the references by object id, then (caller) start the
// lifecycle. Unknown component types and fields log a warning and keep their defaults.
//
//   {"objects": [{"id": 1, "name": "btnRestart", "tag": "Untagged", "active": true,
//                 "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                 "components": [{"type": "Button", "enabled": true, "interactable": true}],
//                 "children": [ ...objects... ]}],
//    "templates": [ ...objects kept out of play, for copying... ]}

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Engine;
class Object;
class Scene;

class SceneLoader {
public:
  // Builds `data` into `scene`; returns the new root objects (lifecycle not started yet).
  static std::vector<Object*> Build(Engine& engine, Scene& scene, const nlohmann::json& data,
                                    const std::string& source);
};

} // namespace engine
