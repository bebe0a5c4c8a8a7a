// Transform maths: Euler angles in degrees, hierarchy, look-at, rotate about an axis and the
// conversions between world and local space.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/engine/Engine.h"
#include "support/BareEngine.h"

using engine::Object;
using engine::Space;
using engine::Transform;

namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

TEST(Transform, EulerAnglesRoundTripAndFollowTheAxisConvention) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward; // where +z ends up
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {1, 0, 0}},    // yaw right
      {{0, 180, 0}, {0, 0, -1}},
      {{0, 270, 0}, {-1, 0, 0}},
      {{90, 0, 0}, {0, -1, 0}},   // pitch down
      {{30, 45, 10}, {std::sin(glm::radians(45.0f)) * std::cos(glm::radians(30.0f)), -std::sin(glm::radians(30.0f)),
                      std::cos(glm::radians(45.0f)) * std::cos(glm::radians(30.0f))}},
  };
  for (const Case& c : cases) {
    const glm::quat q = Transform::FromEuler(c.euler);
    EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), c.forward)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    if (c.euler.x < 89) {
      EXPECT_TRUE(Near(Transform::ToEuler(q), c.euler, 1e-3f));
    }
  }
  // Read-back angles are in [0, 360).
  EXPECT_TRUE(Near(Transform::ToEuler(Transform::FromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f));
}

TEST(Transform, HierarchyKeepsWorldPoseAndConvertsPoints) {
  testsupport::BareEngine h;
  Object* parent = h->CreateObject("Parent");
  Object* child = h->CreateObject("Child");
  Transform& p = parent->GetTransform();
  Transform& c = child->GetTransform();
  p.SetPosition({10, 0, 0});
  p.SetEulerAngles({0, 90, 0});
  p.SetLocalScale({2, 2, 2});
  c.SetPosition({10, 0, 5});
  c.SetParent(&p); // keeps its world pose
  EXPECT_TRUE(Near(c.Position(), {10, 0, 5}));
  EXPECT_TRUE(Near(c.LocalPosition(), {-2.5f, 0, 0}));
  EXPECT_TRUE(Near(p.TransformPoint({0, 0, 1}), {12, 0, 0}));
  EXPECT_TRUE(Near(p.InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near(p.TransformDirection({0, 0, 1}), {1, 0, 0}));
  // Moving the parent moves the child.
  p.SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(c.Position(), {0, 0, 5}));
  // Re-parenting without keeping the world pose keeps the local one.
  c.SetParent(nullptr, false);
  EXPECT_TRUE(Near(c.Position(), {-2.5f, 0, 0}));
  EXPECT_EQ(p.ChildCount(), 0);
  // No cycles: a parent cannot become its own child's child.
  c.SetParent(&p);
  p.SetParent(&c);
  EXPECT_EQ(p.Parent(), nullptr);
}

TEST(Transform, LookAtAndRotate) {
  testsupport::BareEngine h;
  Transform& t = h->CreateObject("T")->GetTransform();
  t.SetPosition({1, 0, 1});
  t.LookAt({1, 0, -9});
  EXPECT_TRUE(Near(t.Forward(), {0, 0, -1}));
  EXPECT_TRUE(Near(t.Up(), {0, 1, 0}));
  t.LookAt({1, 10, 1}); // straight up: still a valid rotation
  EXPECT_TRUE(Near(t.Forward(), {0, 1, 0}));

  t.SetRotation(glm::quat(1, 0, 0, 0));
  t.Rotate({0, 1, 0}, 90);
  EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
  // About its own x (now pointing to world -z) versus the world's x.
  t.Rotate({1, 0, 0}, 90, Space::Self);
  EXPECT_TRUE(Near(t.Forward(), {0, -1, 0}));
  t.SetRotation(glm::quat(1, 0, 0, 0));
  t.Rotate({0, 1, 0}, 90);
  t.Rotate({1, 0, 0}, 90, Space::World);
  EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(t.Up(), {0, 0, 1}));
}

} // namespace
