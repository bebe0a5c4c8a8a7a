// What the renderer draws with, without drawing: pictures and the texture limit, the
// primitives' shape and winding, meshes and materials from data, and scene data for the
// renderer's components.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SpriteSynth.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "support/PlatformEngine.h"
#include "support/TempAssets.h"

namespace render {
namespace {

// Each pixel of the half-size picture is the mean of a 2x2 block, channel by channel. The texture
// part then asks one Texture for its size under each limit, so the size has to follow the global
// setting at the time of the call, without the texture being built again.
TEST(Bitmap, HalvingAveragesAndTheTextureLimitHalvesPerStep) {
  Bitmap b(4, 2);
  for (int x = 0; x < 4; ++x) {
    b.Set(x, 0, {200, 0, 0, 255});
    b.Set(x, 1, {0, 100, 0, 255});
  }
  const Bitmap h = b.Halved();
  ASSERT_EQ(h.Width(), 2);
  ASSERT_EQ(h.Height(), 1);
  // The block under this pixel holds two red texels of 200 and two green ones of 100: red is (200
  // + 200 + 0 + 0) / 4 = 100, green (0 + 0 + 100 + 100) / 4 = 50, and alpha stays 255.
  EXPECT_EQ(h.At(1, 0), glm::u8vec4(100, 50, 0, 255));
  // Five halvings of 4x2 would go past nothing: 4x2, 2x1, and then 1x1, where the remaining steps
  // must leave the size alone instead of reaching 0.
  EXPECT_EQ(b.Reduced(5).Width(), 1); // never below 1x1

  // The limit is static state shared by the tests in this process, so it is put back both before
  // the first size is read and at the end.
  QualitySettings::Reset();
  const Texture t("t", Bitmap(256, 64));
  // Both sides are divided by 2 to the power of the limit: at limit 2, 256x64 becomes 64x16. The
  // last entry repeats the one for 3 because 4 is clamped.
  const glm::ivec2 expected[] = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {32, 8}};
  for (int limit = 0; limit <= 4; ++limit) {
    QualitySettings::SetMasterTextureLimit(limit); // 4 is out of range: kept at 3
    EXPECT_EQ(t.Size(), expected[limit]) << "limit " << limit;
  }
  EXPECT_EQ(QualitySettings::MasterTextureLimit(), 3);
  QualitySettings::Reset();
}

// Draw is judged by sampling pixels rather than by comparing with stored pictures, so a shape may
// change a little as long as its outline, shading and direction hold. The last part goes through
// TextureLibrary, where a picture file has to take the place of the drawn one.
TEST(SpriteSynth, DrawsTheInterfacePicturesAndAFileOfTheSameNameWins) {
  // Each drawn picture: white, clear at its corners, solid somewhere, with soft edge pixels.
  for (const char* name : {"arrowLeft", "arrowRight", "pedalGas", "pedalBrake", "steeringWheel", "iconPause",
                           "iconReset", "circle", "directionArrow", "iconGrip", "iconDrift", "iconRepair", "iconVideo",
                           "iconFuel", "mapZone", "mapTarget", "gaugeScale", "gaugeBand", "iconTraffic",
                           "iconParking", "iconGift", "iconCalendar", "iconGarage", "iconPaint", "iconSpring",
                           "iconCamber", "iconPlate", "iconProfile", "iconSettings", "iconQuit", "iconBack",
                           "iconNext", "iconHome", "iconClose", "iconQuality", "iconGauge", "iconCoin", "iconDoor",
                           "iconLights", "iconClock"}) {
    const auto b = SpriteSynth::Draw(std::string("sprites/") + name);
    ASSERT_TRUE(b) << name;
    // An ASSERT, because the samples further down use coordinates worked out from kSize.
    ASSERT_EQ(b->Width(), SpriteSynth::kSize);
    int solid = 0, soft = 0;
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) {
        const glm::u8vec4 c = b->At(x, y);
        // Red must be 255 even where the pixel is fully clear; the shape is carried by alpha
        // alone, which is what the two counts below measure.
        EXPECT_EQ(c.r, 255);
        solid += c.a == 255;
        // Alpha strictly between 0 and 255 marks an antialiased edge. A shape with hard edges
        // would leave this count at 0 and fail the check for more than 20.
        soft += c.a > 0 && c.a < 255;
      }
    EXPECT_EQ(b->At(0, 0).a, 0) << name;
    EXPECT_GT(solid, 300) << name;
    EXPECT_GT(soft, 20) << name;
  }
  // The steering arrows point the way they say: the left one's solid tip is at the left.
  const auto left = SpriteSynth::Draw("sprites/arrowLeft");
  const auto right = SpriteSynth::Draw("sprites/arrowRight");
  const int mid = SpriteSynth::kSize / 2;
  // Three samples fix the direction: solid at x = 30 on the middle row, solid 40 rows higher near
  // the right side, and clear at that same height on the left. Only a shape that narrows towards
  // the left passes.
  EXPECT_EQ(left->At(30, mid).a, 255);
  EXPECT_EQ(left->At(SpriteSynth::kSize - 30, mid - 40).a, 255);
  EXPECT_EQ(left->At(30, mid - 40).a, 0);
  // This is the exact mirror of x = 30: in a row numbered 0 to kSize - 1 the partner of x is kSize
  // - 1 - x, hence kSize - 31.
  EXPECT_EQ(right->At(SpriteSynth::kSize - 31, mid).a, 255);
  // An unknown name gives an empty result, not a blank picture. The scene test below relies on
  // this to find misspelt names.
  EXPECT_FALSE(SpriteSynth::Draw("sprites/unknown"));
  // The plates: clear corners, a rim brighter than the face, the face lighter at the top; the
  // palette in full colour (red at the left, white above, black below).
  for (const char* name : {"plate", "plateRound", "plateWide"}) {
    const auto plate = SpriteSynth::Draw(std::string("sprites/") + name);
    ASSERT_TRUE(plate) << name;
    EXPECT_EQ(plate->At(0, 0).a, 0) << name;
    // Row 2 lies on the upper rim and the centre on the face; a gap of more than 60 keeps the rim
    // clearly visible.
    EXPECT_GT(plate->At(mid, 2).r, plate->At(mid, mid).r + 60) << name;
    EXPECT_GT(plate->At(mid, 20).r, plate->At(mid, SpriteSynth::kSize - 20).r) << name;
    EXPECT_GT(plate->At(mid, mid).a, 200) << name;
  }
  // A coloured button's face: opaque in the middle, clear at the corners, lighter at the top
  // and close to full brightness, so the button keeps its colour.
  const auto face = SpriteSynth::Draw("sprites/buttonFace");
  ASSERT_TRUE(face);
  EXPECT_EQ(face->At(0, 0).a, 0);
  EXPECT_EQ(face->At(mid, mid).a, 255);
  EXPECT_GT(face->At(mid, mid).r, 200);
  EXPECT_GT(face->At(mid, 20).r, face->At(mid, SpriteSynth::kSize - 20).r);
  // The menu's skyline is wider than the rest, with clear sky over its towers.
  const auto skyline = SpriteSynth::Draw("sprites/menuSkyline");
  ASSERT_TRUE(skyline);
  // This picture does not follow kSize, so its samples use fixed coordinates: row 0 is the sky at
  // the top, row 159 the solid bottom.
  EXPECT_EQ(glm::ivec2(skyline->Width(), skyline->Height()), glm::ivec2(512, 160));
  EXPECT_EQ(skyline->At(256, 0).a, 0);
  EXPECT_EQ(skyline->At(256, 159).a, 255);
  const auto palette = SpriteSynth::Draw("sprites/colorPalette");
  ASSERT_TRUE(palette);
  EXPECT_GT(palette->At(0, mid).r, 240);
  // Green and blue are added so that one bound covers both: at the left edge they may total at
  // most 15, which leaves practically pure red.
  EXPECT_LT(palette->At(0, mid).g + palette->At(0, mid).b, 16);
  EXPECT_GT(palette->At(mid, 0).g, 240);
  EXPECT_GT(palette->At(mid, 0).b, 240);
  EXPECT_LT(palette->At(mid, SpriteSynth::kSize - 1).g + palette->At(mid, SpriteSynth::kSize - 1).b, 10);
  // The window icon: orange round the wheel, white on it, clear at the corners.
  const Bitmap icon = SpriteSynth::AppIcon();
  EXPECT_EQ(icon.At(0, 0).a, 0);
  EXPECT_EQ(icon.At(mid, mid), glm::u8vec4(255, 255, 255, 255)); // the hub
  EXPECT_EQ(icon.At(mid, mid - 30), glm::u8vec4(235, 120, 30, 255)); // between hub and rim
  // The folder is part of the name: arrowLeft is drawn under sprites/ but not under textures/.
  EXPECT_FALSE(SpriteSynth::Draw("textures/arrowLeft"));

  testsupport::PlatformEngine h;
  testsupport::TempAssets assets(h.data().path());
  // Forget drops textures looked up by earlier tests, so the first Find has to produce the drawn
  // circle.
  TextureLibrary::Forget();
  ASSERT_TRUE(TextureLibrary::Find("sprites/circle"));
  EXPECT_EQ(TextureLibrary::Find("sprites/circle")->SourceSize(), glm::ivec2(SpriteSynth::kSize));
  std::filesystem::create_directories(assets.path() / "sprites");
  // The file is 4x4, a size no drawn sprite has, so SourceSize alone tells which of the two was
  // used.
  ASSERT_TRUE(Bitmap(4, 4).WritePng(assets.path() / "sprites" / "circle.png"));
  // Without this the library could go on returning the circle it found before the file existed.
  TextureLibrary::Forget();
  EXPECT_EQ(TextureLibrary::Find("sprites/circle")->SourceSize(), glm::ivec2(4));
  // The 4x4 circle must not stay behind for later tests, whose assets do not include that file.
  TextureLibrary::Forget();
}

// Every sprite the shipped scenes name is one the game draws (or the minimap's picture, made
// when the city is): a misspelt name would show as a blank square.
TEST(SpriteSynth, DrawsEverySpriteTheScenesName) {
  // Failures are gathered as "object: sprite" and printed together at the end, so one run shows
  // each bad name instead of stopping at the first.
  std::vector<std::string> missing;
  int named = 0;
  // A std::function held by reference, because the lambda calls itself for the children and a
  // plain auto lambda cannot name itself. Absent keys fall back to empty arrays, so objects
  // without components or children need no special case.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& objects) {
    for (const auto& o : objects) {
      for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Image") {
          const std::string sprite = c.value("sprite", "");
          // Counts images that name a sprite, adding 1 or 0; an Image with an empty sprite is
          // allowed and is neither counted nor drawn.
          named += !sprite.empty();
          if (!sprite.empty() && sprite != "minimapRoads" && !SpriteSynth::Draw("sprites/" + sprite))
            missing.push_back(o.value("name", "") + ": " + sprite);
        }
      walk(o.value("children", nlohmann::json::array()));
    }
  };
  int scenes = 0;
  for (const char* scene : {"scenes/Boot", "scenes/Loading", "scenes/MainMenu", "scenes/Game"}) {
    const auto data = engine::Assets::LoadJson(scene);
    ASSERT_TRUE(data) << scene;
    ++scenes;
    walk(data->value("objects", nlohmann::json::array()));
    walk(data->value("templates", nlohmann::json::array()));
  }
  EXPECT_EQ(scenes, 4);
  // Guards the test itself: if the scene format changed and the walk found nothing, the list of
  // missing sprites would be empty and the check below would pass for no reason.
  EXPECT_GT(named, 100);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

// Unit size lets an object's scale be read as its size, and outward winding keeps its faces on the
// visible side when back faces are culled. Both are checked from the mesh data, with no GL
// context.
TEST(Primitives, UnitSizedCentredAndWoundOutwards) {
  const struct {
    const char* name;
    Mesh mesh;
    glm::vec3 min, max;
  } cases[] = {
      {"Box", Primitives::Box(), glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"Cylinder", Primitives::Cylinder(), glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"Plane", Primitives::Plane(), {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
      {"Ramp", Primitives::Ramp(), glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"Wheel", Primitives::Wheel(), glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"Sphere", Primitives::Sphere(), glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"CarBody", Primitives::CarBody(), glm::vec3(-0.5f), glm::vec3(0.51f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(c.mesh.TriangleCount(), 0u);
    // The length of the difference between corners is bounded, not each axis on its own, which
    // leaves a little room for round shapes built from flat pieces.
    EXPECT_LE(glm::length(c.mesh.BoundsMin() - c.min), 0.02f);
    EXPECT_LE(glm::length(c.mesh.BoundsMax() - c.max), 0.02f);
    // Every triangle's corners go round counter-clockwise about its normal.
    const auto& v = c.mesh.Vertices();
    const auto& idx = c.mesh.Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &d = v[idx[i + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      // The cross product of two edges points to the side from which the corners run
      // counter-clockwise, so it must agree with the stored normal. A triangle with no area gives
      // 0 and fails too.
      ASSERT_GT(glm::dot(face, a.normal), 0.0f) << "triangle " << i / 3;
    }
  }
  // The ramp climbs along +z; the wheel's axle is x.
  const Mesh ramp = Primitives::Ramp();
  for (const Vertex& v : ramp.Vertices()) {
    // The vertices near the -z end must all lie at the bottom, which makes that the low end of the
    // slope.
    if (v.position.z < -0.4f) {
      EXPECT_LT(v.position.y, -0.4f);
    }
  }
  const Mesh wheel = Primitives::Wheel();
  // Distance from the x axis stays within the radius of 0.5. Were the axle along y or z, rim
  // vertices would reach about 0.7 in this plane.
  for (const Vertex& v : wheel.Vertices())
    EXPECT_LE(glm::length(glm::vec2(v.position.y, v.position.z)), 0.5001f);
}

// Two boxes go into one mesh, one moved and coloured, the other mirrored, and the result is
// checked as a whole.
TEST(Mesh, AppendMovesPartsAndKeepsMirroredOnesOutward) {
  const Mesh box = Primitives::Box();
  Mesh m;
  m.Append(box, glm::translate(glm::mat4(1.0f), {2, 0, 0}), {1, 0, 0, 1});
  // A scale of -1 on one axis turns counter-clockwise triangles clockwise, so Append has to
  // reverse their corner order or this box would appear inside out.
  m.Append(box, glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
  EXPECT_EQ(m.TriangleCount(), 24u);
  // The moved box spans x from 1.5 to 2.5 and the mirrored one from -0.5 to 0.5, so the combined
  // maximum in x comes from the first.
  EXPECT_EQ(m.BoundsMax(), glm::vec3(2.5f, 0.5f, 0.5f));
  EXPECT_EQ(m.Vertices().front().color, glm::vec4(1, 0, 0, 1));
  const auto& v = m.Vertices();
  for (std::size_t i = 0; i < m.Indices().size(); i += 3) {
    const Vertex &a = v[m.Indices()[i]], &b = v[m.Indices()[i + 1]], &c = v[m.Indices()[i + 2]];
    ASSERT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f);
  }
}

// The files are written before the first Find, since a library reads its data on lookup. Equal
// pointers from two calls show that the result is shared, not loaded twice.
TEST(Libraries, MeshesAndMaterialsFromDataAreSharedByName) {
  testsupport::PlatformEngine h;
  testsupport::TempAssets assets(h.data().path());
  MeshLibrary::Forget();
  MaterialLibrary::Forget();
  TextureLibrary::Forget();
  assets.Write("meshes/Kiosk.json", R"({"parts": [
      {"mesh": "Box", "position": [0, 1, 0], "scale": [2, 2, 2], "color": [1, 0, 0]},
      {"mesh": "Cylinder", "position": [0, 2.5, 0], "rotation": [0, 0, 90]},
      {"mesh": "NoSuchThing"}]})");
  assets.Write("materials/Road.json",
               R"({"_Color": [0.5, 0.5, 0.5, 1], "_MainTex_offset": [0, 0.25], "_RimColor": [1, 1, 0], "_Oops": true})");
  // Cleared so that the warnings checked below can come only from the lookups in this test.
  engine::Log::Clear();

  const auto kiosk = MeshLibrary::Find("Kiosk");
  ASSERT_TRUE(kiosk);
  EXPECT_EQ(kiosk, MeshLibrary::Find("Kiosk"));
  // The unknown third part adds no triangles; it is logged, and the other two parts are kept.
  EXPECT_EQ(kiosk->TriangleCount(), Primitives::Box().TriangleCount() + Primitives::Cylinder().TriangleCount());
  // The box is scaled to height 2 about y = 1 and ends at 2. The cylinder, turned on its side
  // about y = 2.5, reaches 0.5 higher, to 3.
  EXPECT_NEAR(kiosk->BoundsMax().y, 3.0f, 1e-4f);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "mesh not found: NoSuchThing"));
  EXPECT_FALSE(MeshLibrary::Find("Nothing"));

  const auto road = MaterialLibrary::Find("Road");
  EXPECT_EQ(road, MaterialLibrary::Find("Road"));
  EXPECT_EQ(road->Color(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(road->GetTextureOffset("_MainTex"), glm::vec2(0, 0.25f));
  EXPECT_EQ(road->MainTexture().offset, glm::vec2(0, 0.25f));
  // The file gives three numbers for this colour; the missing alpha is filled in as 1.
  EXPECT_EQ(road->GetColor("_RimColor"), glm::vec4(1, 1, 0, 1));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "property _Oops"));
  // A material with no file is white, and still shared.
  EXPECT_EQ(MaterialLibrary::Find("Fresh")->Color(), glm::vec4(1));
  EXPECT_FALSE(TextureLibrary::Find("textures/missing"));
  MeshLibrary::Forget();
  MaterialLibrary::Forget();
}

TEST(MeshRendererData, SceneDataSetsTheFieldsAndTheRendererFollowsThem) {
  testsupport::PlatformEngine h;
  MaterialLibrary::Forget();
  // In nlohmann's brace syntax a list of pairs that each start with a string becomes an object,
  // and other lists become arrays. The extra braces around a single component are what make
  // "components" an array of one object.
  const nlohmann::json scene = {
      {"objects",
       {{{"id", 1},
         {"name", "Body"},
         {"components",
          {{{"type", "MeshRenderer"}, {"mesh", "CarBody"}, {"material", "Paint"}, {"castShadows", false}}}}},
        {{"id", 2},
         {"name", "Cone"},
         {"components", {{{"type", "MeshRenderer"}, {"mesh", "Cylinder"}, {"color", {1, 0.5, 0, 1}}}}}},
        {{"id", 3},
         {"name", "Main Camera"},
         {"tag", "MainCamera"},
         {"components", {{{"type", "Camera"}, {"fieldOfView", 45}, {"depth", -1}}}}}}}};
  // The builder holds its own copy of the scene data, so it does not depend on this local variable
  // when the scene is loaded.
  h->Scenes().RegisterBuilder("RenderData", [scene](engine::Engine& e, engine::Scene& s) {
    engine::SceneLoader::Build(e, s, scene, "RenderData");
  });
  ASSERT_TRUE(h->Scenes().Load("RenderData"));
  h.Step();
  auto* body = h->Find("Body")->GetComponent<MeshRenderer>();
  auto* cone = h->Find("Cone")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(body && cone);
  EXPECT_FALSE(body->castShadows);
  EXPECT_EQ(body->GetMesh(), MeshLibrary::Find("CarBody"));
  // Paint has no file here, so the library supplies a white material; the same pointer shows that
  // the renderer takes it from there by name.
  EXPECT_EQ(body->SharedMaterial(), MaterialLibrary::Find("Paint"));
  EXPECT_EQ(cone->SharedMaterial()->Color(), glm::vec4(1, 0.5f, 0, 1));
  cone->color = {0, 0, 1, 1};
  // No Step lies between the assignment and this read: the material has to follow the public field
  // when it is asked for. The mesh name below works the same way.
  EXPECT_EQ(cone->SharedMaterial()->Color(), glm::vec4(0, 0, 1, 1));
  cone->mesh = "Ramp";
  EXPECT_EQ(cone->GetMesh(), MeshLibrary::Find("Ramp"));
  EXPECT_EQ(MeshRenderer::Enabled().size(), 2u);
  ASSERT_TRUE(Camera::Main());
  EXPECT_EQ(Camera::Main()->fieldOfView, 45.0f);
  h->Find("Cone")->SetActive(false);
  // Enabled lists renderers on active objects, so switching Cone off takes it from 2 to 1 although
  // the component still exists.
  EXPECT_EQ(MeshRenderer::Enabled().size(), 1u);
  MaterialLibrary::Forget();
}

// Screen points are in pixels with y upwards, and z is the distance in front of the camera. From z
// = -10 looking along +z, the origin lands in the middle of 200x100, at (100, 50), with depth 10.
TEST(CameraMath, WorldPointsLandWhereTheLensPutsThem) {
  testsupport::PlatformEngine h;
  engine::Object* o = h->CreateObject("Cam");
  o->GetTransform().SetPosition({0, 0, -10});
  auto* cam = o->AddComponent<Camera>();
  const glm::vec2 size(200, 100);
  const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0}, size);
  EXPECT_NEAR(centre.x, 100, 1e-3);
  EXPECT_NEAR(centre.y, 50, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}, size).x, 100); // +x is right
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}, size).y, 50);  // +y is up
  // Turned to face +x, the right hand points at -z.
  o->GetTransform().SetEulerAngles({0, 90, 0});
  // Seen from (0, 0, -10) this point is 10 ahead along +x and 1 towards -z, which is now the
  // right, so it falls past the middle column at 100.
  EXPECT_GT(cam->WorldToScreenPoint({10, 0, -11}, size).x, 100);
  EXPECT_LT(cam->WorldToScreenPoint({-20, 0, -10}, size).z, 0); // behind
}

} // namespace
} // namespace render
