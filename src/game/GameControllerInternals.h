#pragma once
// What the GameController*.cpp files share and nothing else includes: showing and hiding the
// scene's objects and widgets, setting texts, and the two behaviours of the grip/drift switch.

#include <string>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DriveBehavior.h"

namespace game_controller_internal {

// The two behaviours the grip/drift switch moves between (Fun is shown as grip).
inline constexpr int kGripBehavior = static_cast<int>(vehicle::DriveBehavior::Fun);
inline constexpr int kDriftBehavior = static_cast<int>(vehicle::DriveBehavior::Drift);

inline void Show(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}
template <class W>
inline void ShowWidget(const engine::Ref<W>& w, bool shown) {
  if (w) w->GetObject().SetActive(shown);
}
inline void SetText(const engine::Ref<ui::Text>& t, std::string value) {
  if (t) t->text = std::move(value);
}

// Shortest text of a float ("60", "59.5").
inline std::string Shortest(float v) {
  std::string s = std::to_string(v);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

} // namespace game_controller_internal
