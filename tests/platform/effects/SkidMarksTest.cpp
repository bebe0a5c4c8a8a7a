// Skid marks: a strip per sliding wheel, a segment per stretch of travel, facing up just above
// the road; a wheel that grips again ends its strip; the oldest segments give way once the cap
// is reached; a real car sliding leaves marks unless the quality settings suppress them.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/effects/SkidMarks.h"
#include "platform/render/Mesh.h"
#include "platform/vehicle/VehicleTestScene.h"

namespace effects {
namespace {

using vehicle_test::Proving;

SkidMarks* MakeMarks(engine::Engine& engine, int maxSegments = 1200) {
  auto* marks = engine.CreateObject("SkidMarks")->AddComponent<SkidMarks>();
  marks->maxSegments = maxSegments;
  return marks;
}

TEST(SkidMarks, StripsGrowWithTravelAndEndWhenTheWheelGrips) {
  testsupport::PlatformEngine h;
  SkidMarks* marks = MakeMarks(h.engine());
  h.Step(); // started: it has its mesh
  const int wheelA = 0, wheelB = 0;
  const glm::vec3 up(0, 1, 0);
  for (int i = 0; i <= 20; ++i) marks->Track(&wheelA, {0, 0, i * 0.1f}, up, true); // 2 m
  EXPECT_EQ(marks->SegmentCount(), 6);                                               // every 0.3 m
  marks->Track(&wheelB, {2, 0, 0}, up, true); // another wheel starts its own strip
  marks->Track(&wheelB, {2, 0, 1}, up, true);
  EXPECT_EQ(marks->SegmentCount(), 7);
  marks->Track(&wheelA, {0, 0, 2.1f}, up, false); // grips: the strip ends...
  marks->Track(&wheelA, {0, 0, 5}, up, true);     // ...and a new one starts where it slides again
  EXPECT_EQ(marks->SegmentCount(), 7);
  marks->Track(&wheelA, {0, 0, 5.5f}, up, true);
  EXPECT_EQ(marks->SegmentCount(), 8);

  // Every segment lies just above the road, width apart, and faces up.
  const render::Mesh& m = *marks->GetMesh();
  for (const render::Vertex& v : m.Vertices()) EXPECT_FLOAT_EQ(v.position.y, marks->lift);
  EXPECT_NEAR(glm::distance(m.Vertices()[0].position, m.Vertices()[1].position), marks->width, 1e-5f);
  for (std::size_t i = 0; i < m.Indices().size(); i += 3) {
    const glm::vec3 a = m.Vertices()[m.Indices()[i]].position, b = m.Vertices()[m.Indices()[i + 1]].position,
                    c = m.Vertices()[m.Indices()[i + 2]].position;
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
  }
}

TEST(SkidMarks, TheOldestSegmentsGiveWayAtTheCap) {
  testsupport::PlatformEngine h;
  SkidMarks* marks = MakeMarks(h.engine(), 3);
  h.Step();
  const int wheel = 0;
  for (int i = 0; i <= 5; ++i) marks->Track(&wheel, {0, 0, i * 1.0f}, {0, 1, 0}, true); // 5 segments
  EXPECT_EQ(marks->SegmentCount(), 3);
  const render::Mesh& m = *marks->GetMesh();
  ASSERT_EQ(m.Vertices().size(), 12u);
  ASSERT_EQ(m.Indices().size(), 18u);
  // Slots 0 and 1 now hold the fourth and fifth segments (z 3..4, 4..5), slot 2 the third.
  auto zOf = [&](std::size_t slot) {
    float z = 0;
    for (std::size_t i = 0; i < 4; ++i) z += m.Vertices()[slot * 4 + i].position.z;
    return z / 4;
  };
  EXPECT_FLOAT_EQ(zOf(0), 3.5f);
  EXPECT_FLOAT_EQ(zOf(1), 4.5f);
  EXPECT_FLOAT_EQ(zOf(2), 2.5f);
}

// A power slide in the drift handling.
int MarksOfAPowerSlide(bool suppressed) {
  Proving p(vehicle::DriveBehavior::Drift);
  vehicle::VehicleSettings::SetSkidMarksSuppressed(suppressed);
  SkidMarks* marks = MakeMarks(p.run.engine());
  p.Ground(1000, 1000);
  p.Car();
  p.IntoPowerSlide();
  p.Seconds(3);
  return marks->SegmentCount();
}

TEST(SkidMarks, ASlidingCarLeavesMarksUnlessTheyAreSwitchedOff) {
  EXPECT_GT(MarksOfAPowerSlide(false), 10);
  EXPECT_EQ(MarksOfAPowerSlide(true), 0);
}

} // namespace
} // namespace effects
