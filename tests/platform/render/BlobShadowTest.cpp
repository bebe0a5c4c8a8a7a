// The patch under a figure: the shadow itself with the shadow map off, only the darker ground
// at its foot with it on, following the setting; none under a figure carried by another.

#include "platform/render/BlobShadow.h"

#include "platform/engine/Transform.h"
#include "platform/render/Environment.h"
#include "RenderFixture.h"

namespace render {
namespace {

class BlobShadowTest : public RenderFixture {};

constexpr glm::vec4 kWhite{1, 1, 1, 1};

TEST_F(BlobShadowTest, PatchIsTheShadowWithTheMapOffAndContactDarkeningWithItOn) {
  Camera* cam = MakeCamera("Main", {0, 14, -0.01f}, {0, 0, 0});
  MakeSun({90, 0, 0});
  auto* env = Make("Env")->AddComponent<Environment>();
  env->ambientColor = glm::vec3(0.25f);
  env->fog = false;
  Shape("Ground", "Plane", {0, 0, 0}, glm::vec3(60), kWhite);
  // A figure with no body: whatever darkens the ground is its patch (the sun casts nothing).
  BlobShadow* blob = Make("Car")->AddComponent<BlobShadow>();
  blob->size = {2.0f, 4.0f};
  blob->spread = 1.3f;
  blob->strength = 0.6f;
  blob->contactStrength = 0.45f;
  const glm::ivec2 under = PixelOf(*cam, {0, 0, 0}), rim = PixelOf(*cam, {0, 0, 2.2f}), aside = PixelOf(*cam, {6, 0, 0});

  struct Case {
    ShadowQuality quality;
    bool asShadow;
    float underGrey; // 1 - the patch's strength
    bool rimDark;    // just beyond the footprint
  } cases[] = {{ShadowQuality::Disable, true, 0.4f, true},
               {ShadowQuality::HardOnly, false, 0.55f, false},
               {ShadowQuality::Disable, true, 0.4f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shadow quality " << static_cast<int>(c.quality));
    QualitySettings::SetShadows(c.quality);
    headless_->Step(); // the late pass follows the setting
    const Bitmap& pic = Frame();
    ASSERT_NE(blob->Patch(), nullptr);
    EXPECT_EQ(blob->AsShadow(), c.asShadow);
    const glm::vec3 scale = blob->Patch()->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(scale.z, c.asShadow ? 4.0f * 1.3f : 4.0f);
    EXPECT_THAT(Color(pic, aside), NearColor(kWhite, 0.03f));
    EXPECT_THAT(Color(pic, under), NearColor(glm::vec4(glm::vec3(c.underGrey), 1), 0.04f));
    if (c.rimDark) {
      EXPECT_LT(Color(pic, rim).r, 0.9f);
    } else {
      EXPECT_THAT(Color(pic, rim), NearColor(kWhite, 0.03f));
    }
  }

  // The figure hidden: its patch goes with it.
  blob->GetObject().SetActive(false);
  EXPECT_THAT(Color(Frame(), under), NearColor(kWhite, 0.03f));
}

TEST_F(BlobShadowTest, AFigureCarriedByAnotherShowsNoPatchUntilItIsPutDown) {
  MakeCamera("Main", {0, 14, -0.01f}, {0, 0, 0});
  BlobShadow* car = Make("Car")->AddComponent<BlobShadow>();
  engine::Object* passenger = Make("Passenger", {0, 0.5f, 0});
  BlobShadow* own = passenger->AddComponent<BlobShadow>();
  passenger->GetTransform().SetParent(&car->GetTransform(), true);
  headless_->Step();
  headless_->Step();
  ASSERT_NE(own->Patch(), nullptr);
  EXPECT_TRUE(car->Patch()->GetObject().ActiveInHierarchy());
  EXPECT_FALSE(own->Patch()->GetObject().ActiveInHierarchy());
  passenger->GetTransform().SetParent(nullptr, true);
  headless_->Step();
  EXPECT_TRUE(own->Patch()->GetObject().ActiveInHierarchy());
  // Both patches share one mesh.
  EXPECT_EQ(car->Patch()->GetMesh(), own->Patch()->GetMesh());
}

} // namespace
} // namespace render
