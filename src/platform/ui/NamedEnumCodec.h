#pragma once
// Scene data for an enum field, by name or by number: "fillMethod": "Radial360" or 3.
// An enum opts in with a FieldCodec of its own deriving from this, next to its declaration:
//
//   inline constexpr std::array<std::string_view, 4> kFillMethodNames{"None", ...};
//   template <> struct engine::FieldCodec<ui::FillMethod>
//       : ui::NamedEnumCodec<ui::FillMethod, &ui::kFillMethodNames> {};

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/LoadContext.h"

namespace ui {

template <class E, const auto* Names>
struct NamedEnumCodec {
  static bool Read(E& v, const nlohmann::json& j, engine::LoadContext&) {
    const auto& names = *Names;
    if (j.is_number_integer()) {
      const long long i = j.get<long long>();
      if (i < 0 || i >= static_cast<long long>(names.size())) return false;
      v = static_cast<E>(i);
      return true;
    }
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) {
          v = static_cast<E>(i);
          return true;
        }
    }
    return false;
  }
  static void Copy(E& d, const E& s, engine::CopyContext&) { d = s; }
  static nlohmann::json Write(const E& v) {
    const auto i = static_cast<std::size_t>(v);
    return i < Names->size() ? nlohmann::json(std::string((*Names)[i])) : nlohmann::json(static_cast<long long>(i));
  }
};

} // namespace ui
