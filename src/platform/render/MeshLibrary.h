#pragma once
// Shared meshes by name: the primitives ("Box", "Cylinder", "Plane", "Ramp", "Wheel",
// "CarBody", "Building"), meshes code adds, and meshes put together from primitives in
// assets/meshes/<name>.json:
//
//   {"parts": [{"mesh": "Box", "position": [0, 0.5, 0], "rotation": [0, 0, 0],
//               "scale": [2, 1, 4], "color": [1, 1, 1, 1]}, ...]}
//
// (rotation in Euler degrees like a transform's; a part may name another library mesh).
// "twoSided": true adds every triangle again the other way round, for meshes drawn mirrored.
// A file may instead name a car shape and a part of it, lofted by CarMeshBuilder:
//
//   {"carShape": "Saloon", "part": "shell"}

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/Mesh.h"

namespace render {

class MeshLibrary {
public:
  // Null (logged once) for an unknown name.
  static std::shared_ptr<Mesh> Find(const std::string& name);
  static void Add(const std::string& name, std::shared_ptr<Mesh> mesh);
  // Forgets added and assembled meshes (the primitives come back on their next Find).
  static void Forget();

private:
  static std::shared_ptr<Mesh> Assemble(const std::string& name, int depth);
  static std::shared_ptr<Mesh> Loft(const std::string& name, const nlohmann::json& data);
  static std::shared_ptr<Mesh> Find(const std::string& name, int depth);
  static std::map<std::string, std::shared_ptr<Mesh>>& Entries();
};

} // namespace render
