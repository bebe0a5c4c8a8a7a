/*
 * Each frame turns the destination's position into an angle for the arrow and, if enabled, a
 * whole-number distance label. The two use separate reference objects, so a missing one does not
 * stop the other.
 */
#include "game/DirectionArrow.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void DirectionArrow::OnCreated() {
  if (!arrow) arrow = GetComponent<ui::Image>();
}

void DirectionArrow::OnFrame() {
  engine::Object* to = destination.Get();
  if (!to) return;
  const glm::vec3 target = to->GetTransform().Position();
  if (engine::Object* from = source.Get()) {
    dir = from->GetTransform().InverseTransformPoint(target);
    // Ahead (x 0, z 1) gives 0 - 180 = -180; right (x 1, z 0) gives 90 - 180 = -90. The factor
    // converts radians to degrees, and height plays no part.
    rot = std::atan2(dir.x, dir.z) * 57.29578f - 180.0f;
    if (ui::Image* img = arrow.Get()) img->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, rot});
  }
  if (distance) {
    if (engine::Object* origin = arrowDistFrom.Get()) {
      dist = glm::distance(origin->GetTransform().Position(), target);
      // Rounded down, so 12.9 shows as 12.
      if (ui::Text* t = txtDist.Get()) t->text = std::to_string(static_cast<long long>(std::floor(dist)));
    }
  }
}

void DirectionArrow::Describe(engine::TypeBuilder<DirectionArrow>& t) {
  t.Field("arrow", &DirectionArrow::arrow)
      .Field("source", &DirectionArrow::source)
      .Field("destination", &DirectionArrow::destination)
      .Field("arrowDistFrom", &DirectionArrow::arrowDistFrom)
      .Field("dir", &DirectionArrow::dir)
      .Field("distance", &DirectionArrow::distance)
      .Field("txtDist", &DirectionArrow::txtDist)
      .Field("dist", &DirectionArrow::dist)
      .Field("rot", &DirectionArrow::rot);
}
