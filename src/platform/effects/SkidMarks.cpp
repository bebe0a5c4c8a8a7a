/*
 * Turns the paths of sliding wheels into flat quads in one mesh. Each late frame hands every wheel
 * of the enabled cars to Track, which remembers the last point of each strip and calls AddSegment
 * once the wheel has gone far enough. The mesh is a ring of fixed slots, so it stops growing at
 * maxSegments. Until OnStarted has made the mesh, AddSegment stores nothing.
 */
#include "platform/effects/SkidMarks.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace effects {

void SkidMarks::OnStarted() {
  mesh_ = std::make_shared<render::Mesh>("SkidMarks");
  auto* renderer = GetObject().GetComponent<render::MeshRenderer>();
  if (!renderer) renderer = GetObject().AddComponent<render::MeshRenderer>();
  renderer->castShadows = false;
  // The colour is handed over only here; this class does not pass on later changes to it.
  renderer->color = color;
  renderer->SetMesh(mesh_);
}

void SkidMarks::OnLateFrame() {
  seen_.clear();
  for (vehicle::VehicleController* car : vehicle::VehicleController::Enabled(GetEngine())) {
    const glm::vec3 up = car->GetTransform().Up();
    for (const vehicle::VehicleWheel* wheel : car->Wheels()) {
      seen_.push_back(wheel);
      Track(wheel, wheel->GroundPoint(), up, wheel->LeavesSkidMark());
    }
  }
  // A wheel that is gone ends its strip (a new wheel may take its address).
  std::erase_if(strips_, [this](const auto& strip) { return std::find(seen_.begin(), seen_.end(), strip.first) == seen_.end(); });
  // The mesh is told once per frame, however many segments were added.
  if (changed_ && mesh_) mesh_->Changed();
  changed_ = false;
}

void SkidMarks::Track(const void* wheel, const glm::vec3& contact, const glm::vec3& up, bool marking) {
  if (!marking) {
    // Forgetting the last point keeps the next slide from being joined to this one across the gap.
    strips_.erase(wheel);
    return;
  }
  const glm::vec3 point = contact + up * lift;
  auto it = strips_.find(wheel);
  if (it == strips_.end()) {
    strips_.emplace(wheel, point); // the strip starts here
    return;
  }
  // Distance is measured from the last laid point, not from the last frame: a wheel moving 0.12 m
  // a frame lays a 0.36 m segment every third frame.
  if (glm::distance(it->second, point) < segmentLength) return;
  AddSegment(it->second, point, up);
  it->second = point;
}

void SkidMarks::AddSegment(const glm::vec3& from, const glm::vec3& to, const glm::vec3& up) {
  if (!mesh_ || maxSegments <= 0) return;
  glm::vec3 across = glm::cross(up, to - from);
  const float length = glm::length(across);
  // Without sideways extent, as when the movement runs along up, there is no direction to widen in
  // and the next line would divide by zero.
  if (length < 1e-6f) return;
  // From here across is half the width long: 0.11 m to each side for a 0.22 m mark.
  across *= 0.5f * width / length;
  const glm::vec3 n = glm::normalize(up);
  const render::Vertex corners[4] = {{from - across, n, {0, 0}, glm::vec4(1.0f)},
                                     {from + across, n, {1, 0}, glm::vec4(1.0f)},
                                     {to + across, n, {1, 1}, glm::vec4(1.0f)},
                                     {to - across, n, {0, 1}, glm::vec4(1.0f)}};
  // The quad, wound to face up, goes into the next free slot, or over the oldest once full.
  render::Mesh quad;
  quad.AddQuad(corners[0], corners[1], corners[2], corners[3]);
  const auto cap = static_cast<std::size_t>(maxSegments);
  // With a cap of 1200, the first 1200 segments fill slots 0 to 1199; the next one overwrites slot
  // 0 and moves next_ to 1.
  const std::size_t slot = segments_ < cap ? segments_ : next_;
  auto& vertices = mesh_->Vertices();
  auto& indices = mesh_->Indices();
  // A slot equal to the count means appending. Both arrays grow together, 4 vertices and 6 indices
  // a slot, which the slot arithmetic below relies on.
  if (slot == segments_) {
    vertices.resize(vertices.size() + 4);
    indices.resize(indices.size() + 6);
    ++segments_;
  } else {
    next_ = (next_ + 1) % cap;
  }
  for (std::size_t i = 0; i < 4; ++i) vertices[slot * 4 + i] = quad.Vertices()[i];
  // The scratch quad's indices count from its own first vertex, so they are shifted to the slot's:
  // slot 2 adds 8.
  for (std::size_t i = 0; i < 6; ++i) indices[slot * 6 + i] = static_cast<std::uint32_t>(slot * 4) + quad.Indices()[i];
  changed_ = true;
}

void SkidMarks::Describe(engine::TypeBuilder<SkidMarks>& t) {
  t.Field("width", &SkidMarks::width)
      .Field("segmentLength", &SkidMarks::segmentLength)
      .Field("lift", &SkidMarks::lift)
      .Field("maxSegments", &SkidMarks::maxSegments)
      .Field("color", &SkidMarks::color);
}

} // namespace effects
