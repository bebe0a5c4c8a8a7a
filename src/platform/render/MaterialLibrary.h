#pragma once
// Shared materials by name. The first Find of a name reads assets/materials/<name>.json when
// there is one, e.g.
//
//   {"_Color": [0.8, 0.1, 0.1, 1], "_MainTex": "textures/road",
//    "_MainTex_offset": [0, 0.5], "_MainTex_scale": [4, 1], "_RimColor": [1, 1, 1], "_Reflect": 0.5}
//
// (any other array of 3 or 4 numbers is a colour property, a single number a number property),
// else makes a white material; every
// later Find of that name gives the same material.

#include <map>
#include <memory>
#include <string>

#include "platform/render/Material.h"

namespace render {

class MaterialLibrary {
public:
  static std::shared_ptr<Material> Find(const std::string& name);
  // Adds or replaces the material under its name.
  static void Add(std::shared_ptr<Material> material);
  static bool Has(const std::string& name);
  // Forgets every material (tests, asset reloads). Live users keep theirs.
  static void Forget();

private:
  static std::map<std::string, std::shared_ptr<Material>>& Entries();
};

} // namespace render
