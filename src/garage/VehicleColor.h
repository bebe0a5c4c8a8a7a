#pragma once
// One paint colour of a palette (also the tint of its garage button).

#include <glm/vec4.hpp>

#include "garage/Item.h"

struct VehicleColor : Item {
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};

  static void Describe(engine::TypeBuilder<VehicleColor>& t) {
    DescribeItem(t);
    t.Field("color", &VehicleColor::color);
  }
};
