// Shattering: an object becomes n³ dynamic pieces that fill its block, fly apart and upwards,
// repeat exactly for a seed, and are all removed after their lifetime.

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/effects/MeshExplosion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "support/PlatformEngine.h"

namespace {

constexpr double kStep = 1.0 / 50.0;

// A shatter tool and a crate on a wide ground, ready to break. The two pointers are plain ones, so
// crate must not be used once a Shatter that destroys the original has been followed by a frame.
struct Blast {
  testsupport::PlatformEngine run;
  effects::MeshExplosion* tool = nullptr;
  engine::Object* crate = nullptr;

  explicit Blast(int n, std::uint64_t seed = 1) : run(seed) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::Object* ground = run->CreateObject("Ground");
    // With a height of 1 the ground's top lies at y = 0. The crate, 2 wide and centred at y = 1,
    // stands exactly on it and spans 0 to 2.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<physics::BoxCollider>()->SetSize({200, 1, 200});
    tool = run->CreateObject("Shatter")->AddComponent<effects::MeshExplosion>();
    tool->piecesPerAxis = n;
    crate = run->CreateObject("Crate");
    crate->GetTransform().SetPosition({0, 1, 0});
    crate->GetTransform().SetLocalScale({2, 2, 2});
    crate->AddComponent<physics::BoxCollider>()->SetSize({1, 1, 1});
    run.Step(1, kStep);
  }
};

class MeshExplosionPieces : public ::testing::TestWithParam<int> {};

TEST_P(MeshExplosionPieces, FillTheBlockFlyApartAndAreCleanedUp) {
  const int n = GetParam();
  Blast b(n);
  // Turns false once the object is destroyed, which the raw pointer in b cannot show.
  engine::Ref<engine::Object> crate(b.crate);
  const std::vector<engine::Object*> pieces = b.tool->Shatter(*b.crate);
  ASSERT_EQ(static_cast<int>(pieces.size()), n * n * n);
  glm::vec3 mean(0.0f);
  for (engine::Object* p : pieces) {
    const glm::vec3 at = p->GetTransform().Position();
    mean += at;
    // Piece centres must lie inside the crate. For n = 3 the pieces are 2/3 wide, with centres at
    // -2/3, 0 and 2/3 from the middle.
    EXPECT_LE(std::abs(at.x), 1.0f);
    EXPECT_LE(std::abs(at.y - 1.0f), 1.0f);
    EXPECT_NEAR(p->GetTransform().LocalScale().x, 2.0f / n, 1e-5f);
    ASSERT_NE(p->GetComponent<physics::RigidBody>(), nullptr);
    EXPECT_FALSE(p->GetComponent<physics::RigidBody>()->IsKinematic());
  }
  // An even grid balances around the crate's centre, so a missing or shifted piece would move the
  // mean.
  mean /= static_cast<float>(pieces.size());
  EXPECT_LT(glm::distance(mean, glm::vec3(0, 1, 0)), 1e-4f);
  std::vector<glm::vec3> start;
  for (engine::Object* p : pieces) start.push_back(p->GetTransform().Position());

  b.run.Step(10, kStep);
  EXPECT_FALSE(crate);
  EXPECT_EQ(b.tool->LivePieces(), n * n * n);
  // Both are sums over the pieces, checked as averages after 0.2 s, so a single piece may fly
  // lower or less far than the rest.
  float spread = 0, lift = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    spread += glm::distance(pieces[i]->GetTransform().Position(), glm::vec3(0, 1, 0)) - glm::distance(start[i], glm::vec3(0, 1, 0));
    lift += pieces[i]->GetTransform().Position().y - start[i].y;
  }
  EXPECT_GT(spread / pieces.size(), 0.5f); // outwards
  EXPECT_GT(lift / pieces.size(), 0.0f);   // and up

  // After this the pointers in pieces no longer lead to live objects; only the tool's count may be
  // asked.
  b.run.RunFor(5.0, kStep);
  EXPECT_EQ(b.tool->LivePieces(), 0);
}

// One uncut piece, then 8, then 27, the last with a piece at the very centre.
INSTANTIATE_TEST_SUITE_P(Cuts, MeshExplosionPieces, ::testing::Values(1, 2, 3));

TEST(MeshExplosion, SameSeedSameFlight) {
  std::vector<glm::vec3> flights[2];
  for (int r = 0; r < 2; ++r) {
    Blast b(2, 7);
    const std::vector<engine::Object*> pieces = b.tool->Shatter(*b.crate);
    b.run.Step(30, kStep);
    for (engine::Object* p : pieces) flights[r].push_back(p->GetTransform().Position());
  }
  ASSERT_EQ(flights[0].size(), flights[1].size());
  // Compared exactly, without a tolerance, since a repeated seed must give the same positions to
  // the last bit.
  for (std::size_t i = 0; i < flights[0].size(); ++i) EXPECT_EQ(flights[0][i], flights[1][i]);
}

TEST(MeshExplosion, HiddenOrKeptOriginal) {
  Blast b(2);
  // The crate is now hidden instead of destroyed, so b.crate stays usable after the call.
  b.tool->destroyOriginal = false;
  EXPECT_EQ(b.tool->Shatter(*b.crate).size(), 8u);
  EXPECT_FALSE(b.crate->ActiveSelf());
  EXPECT_TRUE(b.tool->Shatter(*b.crate).empty()); // hidden: nothing more to break
  b.run.Step(1, kStep);
  // Still 8, so the second call added no pieces.
  EXPECT_EQ(b.tool->LivePieces(), 8);
}

} // namespace
