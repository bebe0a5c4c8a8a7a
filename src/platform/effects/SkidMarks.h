#pragma once
// The dark tyre marks a sliding car leaves on the road. Sits on an object at the world origin
// (unrotated, unscaled) and draws, through a mesh renderer of its own, a strip behind every
// wheel of every car that leaves a skid mark (VehicleWheel::LeavesSkidMark: on the ground and
// sliding, unless the quality settings suppress marks). A strip grows a segment each time the
// wheel has moved `segmentLength` metres; a wheel that stops sliding ends its strip. The
// newest `maxSegments` segments are kept: beyond that each new one replaces the oldest.

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace render {
class Mesh;
}

namespace effects {

class SkidMarks : public engine::Component {
public:
  float width = 0.22f;        // metres across a mark
  float segmentLength = 0.3f; // metres of travel per segment
  float lift = 0.02f;         // metres above the road, so the mark is not lost in it
  int maxSegments = 1200;
  glm::vec4 color{0.05f, 0.05f, 0.05f, 1.0f};

  void OnStarted() override;
  void OnLateFrame() override;

  // One wheel's state this frame: where its tyre touches the ground, the ground's up, and
  // whether it leaves a mark. `wheel` only tells the strips apart. (The frame hook calls this
  // for every wheel; tests call it directly.)
  void Track(const void* wheel, const glm::vec3& contact, const glm::vec3& up, bool marking);
  // Segments drawn now.
  int SegmentCount() const { return static_cast<int>(segments_); }
  const std::shared_ptr<render::Mesh>& GetMesh() const { return mesh_; }

  static void Describe(engine::TypeBuilder<SkidMarks>& t);

private:
  void AddSegment(const glm::vec3& from, const glm::vec3& to, const glm::vec3& up);

  std::shared_ptr<render::Mesh> mesh_;
  std::map<const void*, glm::vec3> strips_; // wheels with a strip going, and its last point
  std::vector<const void*> seen_;           // the wheels of this frame
  std::size_t segments_ = 0;                // quads in the mesh
  std::size_t next_ = 0;                    // the slot the next segment takes once full
  bool changed_ = false;
};

} // namespace effects
