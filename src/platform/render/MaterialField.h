#pragma once
// A material in a component's field, named in scene data after a shared material
// (MaterialLibrary): "mat": "NeonSign" is the material every renderer naming "NeonSign" draws
// with, so changing it shows on all of them.

#include <memory>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"

template <>
struct engine::FieldCodec<std::shared_ptr<render::Material>> {
  static bool Read(std::shared_ptr<render::Material>& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_string() || j.get<std::string>().empty()) return false;
    v = render::MaterialLibrary::Find(j.get<std::string>());
    return v != nullptr;
  }
  static void Copy(std::shared_ptr<render::Material>& d, const std::shared_ptr<render::Material>& s, CopyContext&) { d = s; }
  static nlohmann::json Write(const std::shared_ptr<render::Material>& v) {
    return v ? nlohmann::json(v->Name()) : nlohmann::json(nullptr);
  }
};
