/*
 * Works the texture offset out from the clock instead of adding up steps, so the speed does not
 * depend on the frame rate.
 */
#include "presentation/WaterMovement.h"

#include <cmath>

#include "platform/engine/Object.h"

#include <glm/vec2.hpp>

#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void WaterMovement::OnCreated() { rend = GetComponent<render::MeshRenderer>(); }

void WaterMovement::OnFrame() {
  if (!u && !v) return;
  if (!rend) return;
  const double scrolled = engine::Time::Now() * static_cast<double>(scrollSpeed);
  // The whole turns are dropped while still in double, as a float would lose the fraction's
  // precision when time grows. A product of 3.75 gives 0.75; −3.75 has the floor −4 and gives
  // 0.25, so a negative speed stays within range too.
  const float t = static_cast<float>(scrolled - std::floor(scrolled));
  rend->MaterialInstance()->SetTextureOffset(render::Material::kMainTex, glm::vec2(u ? t : 0.0f, v ? t : 0.0f));
}

void WaterMovement::Describe(engine::TypeBuilder<WaterMovement>& t) {
  t.Field("scrollSpeed", &WaterMovement::scrollSpeed).Field("u", &WaterMovement::u).Field("v", &WaterMovement::v);
}
