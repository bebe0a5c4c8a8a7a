#pragma once
// A headless engine with a small hidden window (SDL_VIDEODRIVER=offscreen under CTest) and the
// renderer, plus helpers to build a scene and read the picture back. Without a GL 3.3 context
// the test is skipped, with the reason.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Object.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/Window.h"
#include "support/PlatformEngine.h"

namespace render {

class RenderFixture : public ::testing::Test {
protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    MaterialLibrary::Forget();
    TextureLibrary::Forget();
    Window::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = 0;
    if (!window_.Open(o)) GTEST_SKIP() << "no GL 3.3 context here (" << window_.Error() << ")";
    headless_ = std::make_unique<testsupport::PlatformEngine>();
    QualitySettings::SetVSyncCount(0); // the engine's setting: a new engine starts with the defaults
    renderer_ = headless_->engine().AddSystem<Renderer>(window_);
    ASSERT_TRUE(renderer_->Ready()) << renderer_->Error();
  }

  void TearDown() override {
    headless_.reset();
    window_.Close();
    QualitySettings::Reset();
  }

  engine::Engine& Engine() { return headless_->engine(); }

  engine::Object* Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f),
                       glm::vec3 euler = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f)) {
    engine::Object* o = Engine().CreateObject(name);
    o->GetTransform().SetLocalPosition(position);
    o->GetTransform().SetLocalEulerAngles(euler);
    o->GetTransform().SetLocalScale(scale);
    return o;
  }

  MeshRenderer* Shape(const std::string& name, const std::string& mesh, glm::vec3 position, glm::vec3 scale,
                      glm::vec4 color, glm::vec3 euler = glm::vec3(0.0f)) {
    MeshRenderer* r = Make(name, position, euler, scale)->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
    return r;
  }

  Camera* MakeCamera(const std::string& name, glm::vec3 position, glm::vec3 lookAt, float depth = 0.0f) {
    engine::Object* o = Make(name, position);
    o->GetTransform().LookAt(lookAt);
    Camera* c = o->AddComponent<Camera>();
    c->depth = depth;
    c->backgroundColor = kSky;
    return c;
  }

  Light* MakeSun(glm::vec3 euler) {
    Light* l = Make("Sun", glm::vec3(0.0f), euler)->AddComponent<Light>();
    l->color = glm::vec3(1.0f);
    return l;
  }

  // Steps one frame and returns its picture.
  const Bitmap& Frame() {
    renderer_->CaptureNextFrame();
    headless_->Step();
    return renderer_->LastCapture();
  }

  // Where a world point lands in the picture (rows from the top).
  glm::ivec2 PixelOf(Camera& camera, glm::vec3 world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world, glm::vec2(kWidth, kHeight));
    return {static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)};
  }

  static glm::vec4 Color(const Bitmap& b, glm::ivec2 p) { return glm::vec4(b.At(p.x, p.y)) / 255.0f; }

  static constexpr glm::vec4 kSky{0.2f, 0.4f, 0.8f, 1.0f};

  Window window_;
  std::unique_ptr<testsupport::PlatformEngine> headless_;
  Renderer* renderer_ = nullptr;
};

// Colours match within `tolerance` per channel (alpha ignored).
MATCHER_P2(NearColor, expected, tolerance, "") {
  const glm::vec4 d = glm::abs(arg - expected);
  *result_listener << "got (" << arg.r << ", " << arg.g << ", " << arg.b << ")";
  return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
}

} // namespace render
