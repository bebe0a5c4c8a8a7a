/*
 * Swaps a vehicle between its own wheels and copies of a catalog model, and holds small helpers
 * for measuring, painting and checking. Both fitting methods can take the physics radius from
 * LargestHalfExtent, so it follows the model on show. Nothing is kept here between calls: the
 * caller holds the returned copies and has to destroy them before fitting other wheels.
 */
#include "garage/VehicleParts.h"

#include <algorithm>

#include <glm/mat4x4.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

// Grows one box around the world-space corners of every mesh. For a wheel 0.2 wide and 0.7 across,
// the half-extents are 0.1, 0.35 and 0.35, so the result is 0.35.
float VehicleParts::LargestHalfExtent(engine::Object& object) {
  bool any = false;
  glm::vec3 lo(0.0f), hi(0.0f);
  for (render::MeshRenderer* r : object.GetComponentsInChildren<render::MeshRenderer>(true)) {
    const auto& mesh = r->GetMesh();
    if (!mesh) continue;
    const glm::mat4& world = r->WorldMatrix();
    const glm::vec3 a = mesh->BoundsMin(), b = mesh->BoundsMax();
    // The three bits of corner choose min or max per axis: 5 is binary 101, giving max x, min y,
    // max z. All eight are needed because a rotated box can reach its world extremes at any of
    // them.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z);
      const glm::vec3 p = glm::vec3(world * glm::vec4(local, 1.0f));
      // The first point seeds both ends; starting from zero would stretch the box to the world
      // origin.
      lo = any ? glm::min(lo, p) : p;
      hi = any ? glm::max(hi, p) : p;
      any = true;
    }
  }
  if (!any) return 0.0f;
  const glm::vec3 half = (hi - lo) * 0.5f;
  return std::max({half.x, half.y, half.z});
}

void VehicleParts::SetFirstRendererEnabled(engine::Object& object, bool enabled) {
  if (auto* r = object.GetComponentInChildren<render::MeshRenderer>(true)) r->SetEnabled(enabled);
}

namespace {

void ShowBrake(const std::vector<engine::Ref<engine::Object>>& defaultBreaks, std::size_t i, bool shown) {
  if (i < defaultBreaks.size() && defaultBreaks[i]) defaultBreaks[i]->SetActive(shown);
}

} // namespace

void VehicleParts::FitOwnWheels(vehicle::VehicleController& car,
                                const std::vector<engine::Ref<engine::Object>>& defaultWheels,
                                const std::vector<engine::Ref<engine::Object>>& defaultBreaks) {
  const auto wheels = car.Wheels();
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    engine::Object* own = i < defaultWheels.size() ? defaultWheels[i].Get() : nullptr;
    if (!own) continue; // content with fewer own models than wheels: that wheel keeps its radius
    wheels[i]->SetRadius(LargestHalfExtent(*own));
    SetFirstRendererEnabled(*own, true);
    ShowBrake(defaultBreaks, i, true);
  }
}

std::vector<engine::Object*> VehicleParts::FitCatalogWheels(
    vehicle::VehicleController& car, engine::Object& model, const std::vector<engine::Ref<engine::Object>>& defaultWheels,
    const std::vector<engine::Ref<engine::Object>>& defaultBreaks, float wheelsScale, bool applyRadius) {
  // Own meshes are switched off at the renderer and not destroyed, so FitOwnWheels can measure and
  // show them later.
  for (std::size_t i = 0; i < defaultWheels.size(); ++i) {
    if (defaultWheels[i]) SetFirstRendererEnabled(*defaultWheels[i], false);
    ShowBrake(defaultBreaks, i, false);
  }
  std::vector<engine::Object*> copies;
  for (vehicle::VehicleWheel* wheel : car.Wheels()) {
    engine::Transform& node = wheel->ModelTransform();
    engine::Object* copy = car.GetEngine().Copy(model, node.Position(), node.Rotation(), &node);
    copy->SetActive(true);
    const glm::vec3 s = copy->GetTransform().LocalScale();
    const float k = wheelsScale;
    // The side comes from the node's local x: on the right, a scale of (1, 1, 1) with wheelsScale
    // 1.1 becomes (-1.1, 1.1, 1.1).
    const bool right = node.LocalPosition().x > 0.0f;
    copy->GetTransform().SetLocalScale({(right ? -s.x : s.x) * k, s.y * k, s.z * k});
    // Measured after the scale is set, so that the radius includes wheelsScale.
    if (applyRadius) wheel->SetRadius(LargestHalfExtent(*copy));
    copies.push_back(copy);
  }
  return copies;
}

void VehicleParts::Paint(const std::string& material, const std::string& property, glm::vec4 color) {
  if (material.empty()) return;
  render::MaterialLibrary::Find(material)->SetColor(property, color);
}

bool VehicleParts::CheckVehicle(const vehicle::VehicleController* car) {
  if (car) return true;
  engine::Log::Debug("Vehicle is missing!");
  return false;
}
