/*
 * Creates child objects in the parent's scene and puts anchored widgets on them, so the windows
 * can lay out rows and tiles in code. Label and Picture go through Child and then Place;
 * TextButton adds a button to a placed image and uses Label for its caption. The returned
 * references let callers adjust a widget afterwards.
 */
#include "platform/rewards/RewardWidgets.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rewards {
namespace {

template <class W>
W& Place(engine::Object& o, glm::vec2 anchorMin, glm::vec2 anchorMax, float inset) {
  W* w = o.AddComponent<W>();
  w->anchorMin = anchorMin;
  w->anchorMax = anchorMax;
  // The two offsets have opposite signs, which pulls both corners inward: an inset of 5 makes the
  // widget 10 narrower and 10 lower than its anchored area.
  w->offsetMin = glm::vec2(inset);
  w->offsetMax = glm::vec2(-inset);
  return *w;
}

} // namespace

engine::Object& RewardWidgets::Child(engine::Object& parent, const std::string& name) {
  engine::Object* o = parent.GetEngine().CreateObject(name, parent.GetScene());
  o->GetTransform().SetParent(&parent.GetTransform(), false);
  return *o;
}

ui::Text& RewardWidgets::Label(engine::Object& parent, const std::string& name, const std::string& text, int fontSize,
                               glm::vec2 anchorMin, glm::vec2 anchorMax) {
  ui::Text& t = Place<ui::Text>(Child(parent, name), anchorMin, anchorMax, 0.0f);
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = ui::TextAlignment::Center;
  // Captions lie on top of other widgets, such as a button's face, and must not take the pointer
  // from them.
  t.raycastTarget = false;
  return t;
}

ui::Image& RewardWidgets::Picture(engine::Object& parent, const std::string& name, const std::string& sprite, glm::vec4 color,
                                  glm::vec2 anchorMin, glm::vec2 anchorMax, float inset) {
  ui::Image& i = Place<ui::Image>(Child(parent, name), anchorMin, anchorMax, inset);
  i.sprite = sprite;
  i.color = color;
  i.raycastTarget = false;
  return i;
}

ui::Button& RewardWidgets::TextButton(engine::Object& parent, const std::string& name, const std::string& label,
                                      glm::vec4 color, glm::vec2 anchorMin, glm::vec2 anchorMax, float inset) {
  engine::Object& o = Child(parent, name);
  // Placed directly, since Picture would switch raycastTarget off on the button's own face.
  ui::Image& face = Place<ui::Image>(o, anchorMin, anchorMax, inset);
  face.color = color;
  // Button and image share one object, which lets TimedRewardsWindow recolour the face from the
  // button it finds.
  ui::Button* button = o.AddComponent<ui::Button>();
  Label(o, "Label", label, 24, {0, 0}, {1, 1});
  return *button;
}

// 3725 gives "01:02:05" and 3599 gives "59:59". Negative input counts as 0, and hours simply grow
// wider than two digits from 100 on.
std::string RewardWidgets::Countdown(long long seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  if (seconds >= 3600)
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", seconds / 60, seconds % 60);
  return buf;
}

} // namespace rewards
