// Water surfaces ("_Mirror" materials): the scene mirrored in them when the camera is near and
// the shadow map is on, the sky alone otherwise; never below the camera's eye level.

#include "RenderFixture.h"
#include "platform/render/Environment.h"
#include "platform/render/Material.h"

namespace render {
namespace {

class WaterTest : public RenderFixture {};

TEST_F(WaterTest, NearWaterMirrorsTheSceneAtHighQualityAndOnlyTheSkyOtherwise) {
  Camera* cam = MakeCamera("Main", {0, 3, -8}, {0, 0, 2});
  cam->farClipPlane = 500;
  MakeSun({50, 30, 0});
  auto* env = Make("Env")->AddComponent<Environment>();
  env->sky = true;
  env->fog = false;
  env->skyColor = glm::vec3(0.2f, 0.4f, 0.9f);
  MeshRenderer* water = Shape("Water", "Plane", {0, 0, 0}, glm::vec3(20), glm::vec4(0, 0, 0, 1));
  water->castShadows = false;
  water->MaterialInstance()->SetFloat(Material::kMirror, 1.0f);
  water->MaterialInstance()->SetFloat(Material::kReflect, 1.0f);
  Shape("Crate", "Box", {0, 2, 6}, glm::vec3(3), glm::vec4(1, 0, 0, 1));
  // Where the crate's mirror image lies: on the water, between the camera and the crate.
  const glm::ivec2 image = PixelOf(*cam, {0, -2, 6});
  ASSERT_GT(image.y, PixelOf(*cam, {0, 0, 6}).y);

  struct Case {
    const char* what;
    ShadowQuality quality;
    glm::vec3 eye;
    int reflections;
  } cases[] = {{"near, high quality", ShadowQuality::HardOnly, {0, 3, -8}, 1},
               {"near, low quality", ShadowQuality::Disable, {0, 3, -8}, 0},
               {"far", ShadowQuality::HardOnly, {0, 40, -110}, 0},
               {"below the surface", ShadowQuality::HardOnly, {0, -1, -8}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QualitySettings::SetShadows(c.quality);
    cam->GetTransform().SetPosition(c.eye);
    cam->GetTransform().LookAt({0, 0, 2});
    const Bitmap& pic = Frame();
    EXPECT_EQ(renderer_->LastStats().reflections, c.reflections);
    if (c.eye.z == -8 && c.eye.y > 0) {
      const glm::vec4 seen = Color(pic, image);
      if (c.reflections) {
        EXPECT_GT(seen.r, seen.b + 0.2f) << "the crate mirrored: " << seen.r << " " << seen.g << " " << seen.b;
      } else {
        EXPECT_GT(seen.b, seen.r + 0.1f) << "the sky mirrored: " << seen.r << " " << seen.g << " " << seen.b;
      }
    }
  }
}

} // namespace
} // namespace render
