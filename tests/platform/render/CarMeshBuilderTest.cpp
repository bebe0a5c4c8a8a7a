// Car bodies lofted from the shipped shapes: every part of every vehicle is there, closed the
// right way round, inside the car's collider footprint, and the shapes tell the vehicles apart.

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "platform/engine/Log.h"
#include "platform/render/CarMeshBuilder.h"
#include "platform/render/CarShape.h"
#include "platform/render/MeshLibrary.h"
#include "support/PlatformEngine.h"

namespace {

using render::CarMeshBuilder;
using Part = CarMeshBuilder::Part;

const char* const kCars[] = {"Saloon", "Hatch", "Coupe", "Pickup", "SUV"};

void ExpectOutward(const render::Mesh& m) {
  const auto& v = m.Vertices();
  const auto& idx = m.Indices();
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    const render::Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
  }
}

TEST(CarMeshBuilder, EveryVehicleHasItsPartsWoundOutwardsAndWithinItsFootprint) {
  testsupport::PlatformEngine h;
  for (const char* car : kCars) {
    SCOPED_TRACE(car);
    const render::CarShape s = render::CarShape::Load(car);
    for (Part part : {Part::Shell, Part::Glass, Part::Cabin, Part::Body, Part::BodyMedium, Part::BodyFar,
                      Part::BodyDistant, Part::Caster, Part::HeadLights, Part::TailLights, Part::ReverseLights}) {
      const render::Mesh m = CarMeshBuilder::Build(s, part);
      EXPECT_GT(m.TriangleCount(), 0u) << static_cast<int>(part);
      ExpectOutward(m);
      EXPECT_LE(m.BoundsMax().z, s.front + 0.08f); // lamp lenses stand a little proud
      EXPECT_GE(m.BoundsMin().z, s.rear - 0.08f);
      EXPECT_LE(m.BoundsMax().x, s.width * 0.5f + 0.06f); // mirrors stand out a little
    }
    // Modest enough for a street full of them, each version for further off much less (at most
    // two thirds of the one before), and every one the same car: the same box round it.
    const render::Mesh fine = CarMeshBuilder::Build(s, Part::Body);
    EXPECT_LT(fine.TriangleCount(), 6000u);
    std::size_t previous = fine.TriangleCount();
    for (Part part : {Part::BodyMedium, Part::BodyFar, Part::BodyDistant}) {
      SCOPED_TRACE(static_cast<int>(part));
      const render::Mesh m = CarMeshBuilder::Build(s, part);
      EXPECT_LT(m.TriangleCount() * 3, previous * 2);
      previous = m.TriangleCount();
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(m.BoundsMax()[axis], fine.BoundsMax()[axis], 0.08f) << axis;
        const bool wheels = axis == 1 && part == Part::BodyDistant; // the rough one stands on its own wheels
        EXPECT_NEAR(m.BoundsMin()[axis], wheels ? s.wheelHeight - s.wheelRadius : fine.BoundsMin()[axis], 0.08f) << axis;
      }
    }
    EXPECT_LT(previous, 350u); // a few dozen pixels of car
    // The shadow's stand-in: as rough, the same box, and the windows let the sun through.
    const render::Mesh caster = CarMeshBuilder::Build(s, Part::Caster);
    EXPECT_LT(caster.TriangleCount(), previous);
    EXPECT_NEAR(caster.BoundsMax().y, fine.BoundsMax().y, 0.08f);
    EXPECT_NEAR(caster.BoundsMax().z, fine.BoundsMax().z, 0.08f);
    // Doors only where the shape has them, built round the hinge (their front edge at z = 0).
    const render::Mesh door = CarMeshBuilder::Build(s, Part::DoorPanelLeft);
    EXPECT_EQ(door.TriangleCount() > 0, s.HasDoors());
    if (s.HasDoors()) {
      ExpectOutward(door);
      EXPECT_NEAR(door.BoundsMax().z, 0.0f, 0.02f);
      EXPECT_NEAR(door.BoundsMin().z, s.doorRearZ - s.doorFrontZ, 0.02f);
      EXPECT_LT(CarMeshBuilder::Build(s, Part::DoorPanelRight).BoundsMin().x, 0.05f);
      EXPECT_GT(CarMeshBuilder::Build(s, Part::DoorWindowLeft).TriangleCount(), 0u);
    }
  }
  // Silhouettes: the SUV and the pickup stand tallest, the coupe lowest; only the pickup has a bed.
  const auto roof = [](const char* car) { return CarMeshBuilder::Build(render::CarShape::Load(car), Part::Body).BoundsMax().y; };
  EXPECT_GT(roof("SUV"), roof("Saloon") + 0.3f);
  EXPECT_GT(roof("Pickup"), roof("Saloon") + 0.3f);
  EXPECT_LT(roof("Coupe"), roof("Saloon") - 0.15f);
  EXPECT_TRUE(render::CarShape::Load("Pickup").HasBed());
  EXPECT_FALSE(render::CarShape::Load("Hatch").HasBed());
}

TEST(CarMeshBuilder, LibraryMeshesNameAShapeAndAPartAndBadOnesAreLogged) {
  testsupport::PlatformEngine h;
  render::MeshLibrary::Forget();
  const auto shell = render::MeshLibrary::Find("BodyShell_Saloon");
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->Name(), "BodyShell_Saloon");
  EXPECT_EQ(shell->TriangleCount(),
            CarMeshBuilder::Build(render::CarShape::Load("Saloon"), Part::Shell).TriangleCount());
  EXPECT_FALSE(CarMeshBuilder::PartNamed("bonnet"));
  // A shape file that is missing gives a saloon and says so.
  engine::Log::Clear();
  const render::CarShape fallback = render::CarShape::Load("NoSuchCar");
  EXPECT_FLOAT_EQ(fallback.width, render::CarShape{}.width);
  bool said = false;
  for (const engine::LogLine& l : engine::Log::Lines()) said |= l.text.find("car shape NoSuchCar not found") != std::string::npos;
  EXPECT_TRUE(said);
  render::MeshLibrary::Forget();
}

} // namespace
