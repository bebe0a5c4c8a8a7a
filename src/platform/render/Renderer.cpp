#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>

#include <set>
#include <utility>

#include <GL/gl.h>
#include <GL/glext.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/ScreenSleep.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/WarmWorker.h"
#include "platform/render/Window.h"
#include "platform/ui/DrawFont.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiScreen.h"

namespace render {

namespace {

constexpr int kMainTexUnit = 0;
constexpr int kShadowUnit = 1;
constexpr int kReflectionUnit = 2;
// A water surface mirrors the scene while the camera is within this many metres of it; what
// the mirror shows is the solid things within kMirrorShows metres of it, bigger than kMirrorSmallest.
constexpr float kMirrorReach = 60.0f;
constexpr float kMirrorShows = 90.0f;
constexpr float kMirrorSmallest = 0.4f;
// How far beyond the shadow sphere, towards the sun, casters are still caught (tall blocks).
constexpr float kShadowReach = 150.0f;
// The shadow map's focus moves in steps of this fraction of its radius, so the still casters'
// depth can be kept while it stays.
constexpr float kShadowStep = 0.125f;
// A caster that has not moved for this many frames counts as still.
constexpr std::uint64_t kStillFrames = 30;
// Frames of a new scene the automatic render scale leaves out (its start-ups and first uploads:
// the held frames of a switch are left out besides). Few: a machine too slow for the scene at
// the scale it comes in with spends every one of them over the frame time.
constexpr long long kSettleFrames = 6;
// One step of the automatic render scale.
constexpr float kScaleStep = 0.1f;

// The six planes of a view-projection (normals inward, normalised).
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::vec4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
    const glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) planes[i] = p[i] / glm::length(glm::vec3(p[i]));
  }
  bool Sees(const glm::vec4& sphere) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), glm::vec3(sphere)) + p.w < -sphere.w) return false;
    return true;
  }
};

// `projection` with its near plane moved onto `plane` (world, kept side positive) as `view`
// sees it, so nothing on the far side of the plane is drawn (an oblique near plane).
glm::mat4 ClipToPlane(glm::mat4 projection, const glm::mat4& view, const glm::vec4& plane) {
  const glm::vec4 c = glm::transpose(glm::inverse(view)) * plane;
  const glm::vec4 q = glm::inverse(projection) * glm::vec4(c.x < 0 ? -1.0f : 1.0f, c.y < 0 ? -1.0f : 1.0f, 1.0f, 1.0f);
  const glm::vec4 m = c * (2.0f / glm::dot(c, q));
  for (int i = 0; i < 4; ++i) projection[i][2] = m[i] - projection[i][3];
  return projection;
}

// A picture the renderer draws into and then reads as a texture (one level, linear, clamped)
// with its own depth buffer: the scaled 3D picture, the water's mirror, the warm-up's target. Leaves that
// framebuffer bound; false when the driver calls the pair incomplete.
bool MakePictureTarget(glm::ivec2 size, unsigned& framebuffer, unsigned& color, unsigned& depth) {
  glGenFramebuffers(1, &framebuffer);
  glGenTextures(1, &color);
  glGenRenderbuffers(1, &depth);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Frees what MakePictureTarget made (when the context still lives) and clears the names.
void FreePictureTarget(unsigned& framebuffer, unsigned& color, unsigned& depth) {
  if (framebuffer && Window::ContextLive()) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
  }
  framebuffer = color = depth = 0;
}

} // namespace

Renderer::Renderer(Window& window) : Renderer(window, Options{}) {}

Renderer::Renderer(Window& window, const Options& options)
    : window_(window), options_(options), defaultEnvironment_(std::make_unique<Environment>()),
      interfaceList_(std::make_unique<ui::DrawList>()) {
  ready_ = window_.IsOpen() && Setup();
  if (!ready_) engine::Log::Error("renderer not ready: " + error_);
}

Renderer::~Renderer() {
  if (instanceBuffer_ && Window::ContextLive()) glDeleteBuffers(1, &instanceBuffer_);
  if (emptyVertexArray_ && Window::ContextLive()) glDeleteVertexArrays(1, &emptyVertexArray_);
  if (previousFrame_ && Window::ContextLive()) glDeleteSync(static_cast<GLsync>(previousFrame_));
  ReleaseSceneTarget();
  ReleaseHeldPicture();
  ReleaseReflection();
  FreePictureTarget(warmFramebuffer_, warmColor_, warmDepth_);
}

bool Renderer::Setup() {
  if (!BuildPrograms(nullptr)) return false;
  glGenVertexArrays(1, &emptyVertexArray_);
  shadowMap_ = std::make_unique<ShadowMap>();
  if (!shadowMap_->Ensure(options_.shadowMapSize > 0 ? options_.shadowMapSize : QualitySettings::ShadowMapSize())) {
    error_ = "shadow map framebuffer incomplete";
    return false;
  }
  if (options_.drawInterface) {
    interface_ = std::make_unique<UiRenderer>();
    if (!interface_->Setup(error_)) return false;
  }
  glGenBuffers(1, &instanceBuffer_);
  return true;
}

bool Renderer::BuildPrograms(const WarmJob* only) {
  using Pass = WarmJob::Pass;
  // Links a program (in use afterwards); one that fails keeps the one it had, the reason in error_.
  auto build = [&](std::unique_ptr<ShaderProgram>& program, const std::string& vertex, const std::string& fragment,
                   const std::string& what) {
    auto made = std::make_unique<ShaderProgram>();
    if (!made->Build(vertex.c_str(), fragment.c_str())) {
      error_ = what + ": " + made->Error();
      return false;
    }
    program = std::move(made);
    program->Use();
    return true;
  };
  for (int shadows = 0; shadows < 2; ++shadows)
    for (int textured = 0; textured < 2; ++textured)
      for (int glossy = 0; glossy < 2; ++glossy) {
        if (only && (only->pass != Pass::Lit || only->shadows != (shadows != 0) || only->textured != (textured != 0) ||
                     only->glossy != (glossy != 0)))
          continue;
        auto& program = lit_[shadows][textured][glossy];
        if (!build(program, ShaderSources::LitVertex(shadows, textured, glossy), ShaderSources::LitFragment(shadows, textured, glossy),
                   std::string("lit shader") + (shadows ? " with shadows" : "") + (textured ? ", textured" : "") +
                       (glossy ? ", glossy" : "")))
          return false;
        if (textured) program->Set("uMainTex", kMainTexUnit);
        if (shadows) program->Set("uShadowMap", kShadowUnit);
      }
  if ((!only || only->pass == Pass::Casters) &&
      !build(shadow_, ShaderSources::ShadowVertex(), ShaderSources::ShadowFragment(), "shadow shader"))
    return false;
  if (!only || only->pass == Pass::Smooth) {
    if (!build(smooth_, ShaderSources::SmoothVertex(), ShaderSources::SmoothFragment(), "smoothing shader")) return false;
    smooth_->Set("uPicture", kMainTexUnit);
  }
  for (int mirrored = 0; mirrored < 2; ++mirrored) {
    if (only && (only->pass != Pass::Water || only->mirrored != (mirrored != 0))) continue;
    if (!build(water_[mirrored], ShaderSources::LitVertex(false, true, true), ShaderSources::WaterFragment(mirrored),
               std::string("water shader") + (mirrored ? ", mirrored" : "")))
      return false;
    water_[mirrored]->Set("uMainTex", kMainTexUnit);
    if (mirrored) water_[mirrored]->Set("uReflection", kReflectionUnit);
  }
  if ((!only || only->pass == Pass::Sky) && !build(sky_, ShaderSources::SkyVertex(), ShaderSources::SkyFragment(), "sky shader"))
    return false;
  return true;
}

unsigned Renderer::SceneTarget(glm::ivec2 size) {
  if (sceneFramebuffer_ && sceneSize_ == size) return sceneFramebuffer_;
  ReleaseSceneTarget();
  // A texture, so the smoothing pass can read it; otherwise it is copied up with a blit.
  const bool complete = MakePictureTarget(size, sceneFramebuffer_, sceneColor_, sceneDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // Drawn at full size instead; said once, as the scale keeps asking.
    engine::Log::Error("scaled picture framebuffer incomplete: drawing at full size, not smoothed");
    ReleaseSceneTarget();
    return 0;
  }
  sceneSize_ = size;
  return sceneFramebuffer_;
}

void Renderer::ReleaseSceneTarget() {
  FreePictureTarget(sceneFramebuffer_, sceneColor_, sceneDepth_);
  sceneSize_ = glm::ivec2(0);
}

float Renderer::ScaleDown(float scale, double frameSeconds) {
  // The rasteriser's share of a frame goes with the picture's area, the square of the scale: a
  // frame far over 1/30 s goes down as many steps at once as that share says (the processor's
  // share stays, so it may take another step after), at least one.
  const double wanted = scale * std::sqrt(std::min(1.0, (1.0 / 30.0) / std::max(frameSeconds, 1e-3)));
  const float steps = std::max(1.0f, std::round((scale - static_cast<float>(wanted)) / kScaleStep));
  return std::max(QualitySettings::kMinRenderScale, scale - steps * kScaleStep);
}

void Renderer::AdjustScale(double frameSeconds) {
  const float chosen = QualitySettings::RenderScale();
  if (!QualitySettings::AutoRenderScale()) {
    scale_ = chosen;
    slowSeconds_ = quickSeconds_ = recentSeconds_ = 0;
    return;
  }
  if (scale_ > chosen) scale_ = chosen;
  // Frames slower than 1/30 s for half a second lower the scale a step (more at once when they
  // are far slower: ScaleDown); quick frames (under
  // 1/45 s) for three seconds raise it a step: a slow machine settles where it holds 30 fps.
  frameSeconds = std::min(frameSeconds, 0.25);
  if (frameSeconds > 1.0 / 30.0) {
    slowSeconds_ += frameSeconds;
    quickSeconds_ = 0;
  } else if (frameSeconds < 1.0 / 45.0) {
    quickSeconds_ += frameSeconds;
    slowSeconds_ = std::max(0.0, slowSeconds_ - frameSeconds);
  } else {
    quickSeconds_ = 0;
  }
  // The recent frame time, for how far a step down goes.
  recentSeconds_ = recentSeconds_ > 0 ? recentSeconds_ * 0.8 + frameSeconds * 0.2 : frameSeconds;
  if (slowSeconds_ > 0.5 && scale_ > QualitySettings::kMinRenderScale) {
    scale_ = ScaleDown(scale_, recentSeconds_);
    slowSeconds_ = quickSeconds_ = 0;
    recentSeconds_ = 0;
  } else if (quickSeconds_ > 3.0 && scale_ < chosen) {
    scale_ = std::min(chosen, scale_ + kScaleStep);
    slowSeconds_ = quickSeconds_ = 0;
  }
}

int Renderer::AddOverlay(Overlay overlay) {
  overlays_.push_back({nextOverlayId_, std::move(overlay)});
  return nextOverlayId_++;
}

void Renderer::RemoveOverlay(int id) {
  std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

void Renderer::CaptureNextFrame(std::optional<std::filesystem::path> pngFile) {
  captureRequested_ = true;
  captureFile_ = std::move(pngFile);
  captureWritten_ = false;
}

void Renderer::Finish() const {
  if (window_.IsOpen()) glFinish();
}

void Renderer::Gather() {
  items_.clear();
  // Casters are followed only in frames that draw the shadow map (the same test as
  // DrawShadows): one that moved while it was off is seen as moved by its first frame again.
  const Light* sun = Light::Sun();
  const bool tracking = sun && sun->shadows && QualitySettings::ShadowsOn() && sun->intensity > 0.0f;
  // Index walk: Refresh may read assets but never enables or disables renderers.
  const auto& renderers = MeshRenderer::Enabled();
  items_.reserve(renderers.size());
  for (MeshRenderer* r : renderers) {
    const std::shared_ptr<Mesh>& mesh = r->GetMesh(); // refreshes mesh and material
    if (!mesh || mesh->IndexCount() == 0) continue;
    const Material& material = r->RefreshedMaterial();
    const Material::TextureSlot& tex = material.MainTexture();
    const glm::mat4& world = r->WorldMatrix();
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(world[0]), glm::vec3(world[0])),
                                            glm::dot(glm::vec3(world[1]), glm::vec3(world[1])),
                                            glm::dot(glm::vec3(world[2]), glm::vec3(world[2]))}));
    Item item;
    item.renderer = r;
    item.mesh = mesh.get();
    item.texture = tex.texture ? tex.texture.get() : TextureLibrary::White().get();
    item.sphere = glm::vec4(glm::vec3(world * glm::vec4(mesh->BoundsCentre(), 1.0f)), mesh->BoundsRadius() * scale);
    item.instance.tint = material.Color();
    // A see-through colour is drawn after everything solid, blended, and casts no shadow.
    item.seeThrough = item.instance.tint.a < 0.999f;
    item.castShadows = r->castShadows && !item.seeThrough;
    item.glossy = material.Reflect() > 0.0f;
    item.mirror = material.Mirror() && !item.seeThrough;
    item.drawLast = r->drawLast;
    item.shadowsOnly = r->shadowsOnly;
    if (item.shadowsOnly && !item.castShadows) continue;
    item.instance.model = world;
    item.instance.uvTransform = glm::vec4(tex.offset, tex.scale);
    item.instance.flags = glm::vec4(r->receiveShadows ? 1.0f : 0.0f, material.Reflect(), material.Emission(), 0.0f);
    if (item.castShadows && tracking) {
      // Moved, or its mesh swapped or changed in place.
      Track& track = tracks_[r];
      if (track.model != world || track.mesh != item.mesh || track.version != item.mesh->Version() || !track.seen) {
        track.model = world;
        track.mesh = item.mesh;
        track.version = item.mesh->Version();
        track.movedAt = engine::Time::FrameCount();
        track.seen = true;
      }
    }
    items_.push_back(item);
  }
}

void Renderer::Render() {
  building_ = Stats{};
  if (!window_.IsOpen()) return;
  const glm::ivec2 size = window_.DrawableSize();
  if (engine::Engine::HasCurrent())
    if (ui::UiScreen* screen = ui::UiScreen::Find(engine::Engine::Current()))
      screen->SetSize(glm::vec2(size));
  window_.SetVsync(QualitySettings::VSyncCount());
  window_.SetKeepAwake(ScreenSleep::NeverSleeps());
  drewThisFrame_ = true;

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  // The frames after a loading screen's switch show the loading screen once more: the first
  // while the new scene starts, the next ones while it uploads what it draws (meshes, textures,
  // its interface's fonts and pictures), a few milliseconds' worth a frame. A picture asked for
  // is drawn as it is.
  holdStage_ = holdNext_ ? 1 : holdStage_ == 1 || (holdStage_ == 2 && !uploadsDone_) ? 2 : 0;
  if (holdStage_ != 2) {
    uploadsDone_ = false;
    uploadFrames_ = 0;
  }
  holdNext_ = false;
  if (holdStage_ && (!heldFramebuffer_ || captureRequested_ || !ready_)) {
    holdStage_ = 0;
    ReleaseHeldPicture();
  }
  holding_ = holdStage_ != 0;
  if (holding_) {
    if (holdStage_ == 2) {
      Gather();
      uploadsDone_ = Preload(kUploadBudget) || ++uploadFrames_ >= kMaxUploadFrames;
    }
    stats_ = building_;
    return;
  }
  if (ready_ && engine::Engine::HasCurrent() && engine::Engine::Current().Scenes().BackgroundLoadPending()) {
    WarmUp(size);
    WarmInterface(size);
    PrepareNextScene();
  }

  std::vector<Camera*> cameras = Camera::EnabledByDepth();
  // Cameras before the last one that covers the window would be painted over: skip them.
  std::size_t first = 0;
  for (std::size_t i = 0; i < cameras.size(); ++i)
    if (cameras[i]->CoversWindow()) first = i;
  if (cameras.empty() || !ready_) {
    if (cameras.empty() && !warnedNoCamera_) engine::Log::Debug("no enabled camera: nothing to draw");
    warnedNoCamera_ = cameras.empty();
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats_ = building_;
    return;
  }
  warnedNoCamera_ = false;
  // Whatever no camera covers stays black.
  if (!cameras[first]->CoversWindow()) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Below full scale the cameras draw into a smaller picture, scaled up to the window after;
  // with anti-aliasing into a picture of their own that the smoothing pass copies up.
  if (!QualitySettings::AutoRenderScale()) scale_ = QualitySettings::RenderScale();
  const glm::ivec2 sceneSize = ChooseTarget(size, scale_);
  const glm::ivec2 drawSize = target_ ? sceneSize : size;
  if (target_) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, drawSize.x, drawSize.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  Gather();
  for (std::size_t i = first; i < cameras.size(); ++i) {
    DrawCamera(*cameras[i], drawSize);
    ++building_.cameras;
  }
  if (target_ && drawSize == size && QualitySettings::AntiAliasing()) {
    Smooth(size);
  } else if (target_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, drawSize.x, drawSize.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
  }
  stats_ = building_;
}

glm::ivec2 Renderer::ChooseTarget(glm::ivec2 size, float scale) {
  glm::ivec2 sceneSize = scale < 0.999f ? glm::max(glm::ivec2(glm::vec2(size) * scale + 0.5f), glm::ivec2(2)) : size;
  // A side of a power of two would make a software rasteriser compile the copy up to the window
  // again (its texture sampling differs for such sizes): one pixel more, as the warm-up drew.
  if (sceneSize != size)
    for (int i = 0; i < 2; ++i)
      if ((sceneSize[i] & (sceneSize[i] - 1)) == 0) ++sceneSize[i];
  // Smoothed only at full scale: a picture scaled up is soft already. Under the automatic scale
  // the picture is the renderer's own at full scale too, copied up as it is: a software
  // rasteriser's first frame into such a picture after frames drawn straight into the window
  // costs some 15-25 ms more than the next ones (two cores, 1280x720), which fell in the frame
  // of the scale's first step; a step now only changes the picture's size.
  const bool own = sceneSize != size || QualitySettings::AntiAliasing() || QualitySettings::AutoRenderScale();
  target_ = own ? SceneTarget(sceneSize) : 0;
  return sceneSize;
}

void Renderer::Smooth(glm::ivec2 size) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  smooth_->Use();
  glActiveTexture(GL_TEXTURE0 + kMainTexUnit);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++building_.drawCalls;
}

void Renderer::DrawShadows(Camera& camera) {
  Light* sun = Light::Sun();
  shadowsThisPass_ = sun && sun->shadows && QualitySettings::ShadowsOn() && sun->intensity > 0.0f;
  if (!shadowsThisPass_) return;
  const int mapSize = options_.shadowMapSize > 0 ? options_.shadowMapSize : QualitySettings::ShadowMapSize();
  if (mapSize != shadowMap_->Size() && !shadowMap_->Ensure(mapSize)) {
    shadowsThisPass_ = false;
    return;
  }
  shadowMap_->SetSoft(QualitySettings::SoftShadows());
  const engine::Transform& t = camera.GetTransform();
  const float distance = std::max(std::min(sun->shadowDistance, camera.farClipPlane), 1.0f);
  const glm::vec3 focus = t.Position() + glm::normalize(t.Forward()) * (distance * 0.45f);
  shadowMap_->Fit(sun->Direction(), focus, distance * 0.6f, kShadowReach, distance * 0.6f * kShadowStep);
  lightViewProjection_ = shadowMap_->LightViewProjection();
  normalBias_ = shadowMap_->TexelWorldSize() * 1.5f;
  depthBias_ = 0.05f / shadowMap_->DepthRange();

  // Casters whose sphere meets the light's box.
  const glm::mat4& view = shadowMap_->LightView();
  const glm::vec3 c = shadowMap_->BoxCentre();
  const float r = shadowMap_->BoxRadius();
  order_.clear();
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (!item.castShadows) continue;
    const glm::vec3 p = glm::vec3(view * glm::vec4(glm::vec3(item.sphere), 1.0f));
    const float s = item.sphere.w;
    if (std::abs(p.x - c.x) > r + s || std::abs(p.y - c.y) > r + s) continue;
    if (-p.z - s > -c.z + r) continue; // beyond the far side
    order_.push_back(i);
  }
  auto byMesh = [this](std::uint32_t a, std::uint32_t b) { return items_[a].mesh < items_[b].mesh; };

  // The still casters' depth is kept while the map stays where it was and none of them has
  // moved or gone; then only the moving ones are drawn, over a copy of it.
  const std::uint64_t frame = engine::Time::FrameCount();
  bool keep = stillValid_ && lightViewProjection_ == stillViewProjection_ && shadowMap_->Size() == stillMapSize_;
  std::size_t found = 0;
  moving_.clear();
  for (std::uint32_t i : order_) {
    const auto it = still_.find(items_[i].renderer);
    if (it == still_.end()) {
      moving_.push_back(i);
    } else if (it->second.model == items_[i].instance.model && it->second.mesh == items_[i].mesh &&
               it->second.version == items_[i].mesh->Version()) {
      ++found;
    } else {
      keep = false;
    }
  }
  if (!keep || found != still_.size()) {
    still_.clear();
    moving_.clear();
    stillOrder_.clear();
    for (std::uint32_t i : order_) {
      const Track& track = tracks_[items_[i].renderer];
      if (frame - track.movedAt >= kStillFrames) {
        stillOrder_.push_back(i);
        still_.emplace(items_[i].renderer, track);
      } else {
        moving_.push_back(i);
      }
    }
    stillValid_ = false;
    if (!stillOrder_.empty() && shadowMap_->BeginStillPass()) {
      std::sort(stillOrder_.begin(), stillOrder_.end(), byMesh);
      BeginShadowState();
      DrawBatches(stillOrder_, true);
      stillValid_ = true;
      stillViewProjection_ = lightViewProjection_;
      stillMapSize_ = shadowMap_->Size();
    } else {
      moving_ = order_; // everything drawn as it comes
      still_.clear();
    }
  }
  std::sort(moving_.begin(), moving_.end(), byMesh);
  if (stillValid_) {
    shadowMap_->BeginPassFromStill();
  } else {
    shadowMap_->BeginPass();
  }
  BeginShadowState();
  DrawBatches(moving_, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::BeginShadowState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Faces turned to the sun only: half the fill of drawing both, and the normal offset keeps
  // lit faces free of self-shadowing.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  shadow_->Use();
  shadow_->Set("uLightViewProjection", lightViewProjection_);
}

Renderer::TextureKind Renderer::KindOf(const Texture& texture) {
  const glm::ivec2 s = texture.Size();
  TextureKind kind;
  kind.potWidth = (s.x & (s.x - 1)) == 0;
  kind.potHeight = (s.y & (s.y - 1)) == 0;
  kind.smooth = texture.smooth;
  kind.repeat = texture.repeat;
  kind.blendMipLevels = texture.smooth && texture.blendMipLevels;
  kind.compress = texture.compress;
  return kind;
}

void Renderer::AddTextureWarmJobs(const TextureKind& kind) {
  if (!warmKinds_.insert(kind).second) return;
  const bool shadows = (warmKey_ & 1) != 0;
  for (const bool window : {false, true}) {
    if (!(warmKey_ & (window ? 8 : 4))) continue;
    // With shadows on the program without them draws the picture mirrored in water (after the
    // one with them: the scene's first frames need that). Textured see-through is left out:
    // nothing draws it. Glossy surfaces (paint, glass) are textured with a plain wrapped picture
    // at most.
    for (const bool withShadows : {true, false}) {
      if (withShadows && !shadows) continue;
      warmJobs_.push_back({WarmJob::Pass::Lit, window, withShadows, false, true, kind});
      if (kind == TextureKind{}) warmJobs_.push_back({WarmJob::Pass::Lit, window, withShadows, false, true, kind, true});
    }
  }
}

void Renderer::WarmUp(glm::ivec2 size) {
  const bool shadows = QualitySettings::ShadowsOn();
  const bool smooth = QualitySettings::AntiAliasing();
  const bool autoScale = QualitySettings::AutoRenderScale();
  const bool full = QualitySettings::RenderScale() >= 0.999f;
  // The scene is drawn into a picture of the renderer's own when smoothed or scaled (the
  // automatic scale may scale it at any time), into the window's at full size unsmoothed.
  const bool own = smooth || autoScale || !full;
  const bool window = !smooth && full;
  const int key = (shadows ? 1 : 0) | (QualitySettings::SoftShadows() ? 2 : 0) | (own ? 4 : 0) | (window ? 8 : 0) |
                  (smooth ? 16 : 0) | (autoScale || !full ? 32 : 0);
  if (key != warmKey_) {
    warmKey_ = key;
    warmJobs_.clear();
    warmKinds_.clear();
    warmNext_ = 0;
    // Untextured lit states, solid and see-through, the casters (drawn as a frame draws them:
    // the still ones into their own depth, copied, then the moving ones) and the sky, for each
    // framebuffer the scene may draw into, the one it starts in first.
    for (const bool toWindow : {window, !window}) {
      if (!(toWindow ? window : own)) continue;
      for (const bool lit : {false, true}) {
        if (lit && !shadows) continue;
        if (lit && toWindow == window) warmJobs_.push_back({WarmJob::Pass::Casters});
        for (const bool glossy : {false, true}) {
          warmJobs_.push_back({WarmJob::Pass::Lit, toWindow, lit, false, false, {}, glossy});
          warmJobs_.push_back({WarmJob::Pass::Lit, toWindow, lit, true, false, {}, glossy});
        }
      }
      warmJobs_.push_back({WarmJob::Pass::Sky, toWindow});
      // Water: mirroring the sky alone, and a picture of the scene (drawn with shadows on only).
      warmJobs_.push_back({WarmJob::Pass::Water, toWindow});
      if (shadows) warmJobs_.push_back({WarmJob::Pass::Water, toWindow, false, false, false, {}, false, true});
    }
    // The two copies of a held picture (HoldPicture, ShowHeldPicture), the smoothing pass and the
    // scaled picture's copy up to the window.
    warmJobs_.push_back({WarmJob::Pass::Hold});
    warmJobs_.push_back({WarmJob::Pass::ShowHeld});
    if (smooth) warmJobs_.push_back({WarmJob::Pass::Smooth});
    if (autoScale || !full) warmJobs_.push_back({WarmJob::Pass::Blit});
    // Textured states for wrapped pictures, mip levels blended or not, each side a power of two
    // or not (pictures a scene makes as it starts are not in the library yet), and for 3D text
    // (clamped); then for every other kind of texture the library holds, as they appear.
    // Pictures that do not blend their mip levels (the city's) are block-compressed too, first.
    for (const int sort : {0, 1, 2})
      for (int pot = 3; pot >= 0; --pot) {
        TextureKind kind;
        kind.potWidth = (pot & 1) != 0;
        kind.potHeight = (pot & 2) != 0;
        kind.blendMipLevels = sort == 2;
        kind.compress = sort == 0;
        AddTextureWarmJobs(kind);
      }
    TextureKind text;
    text.repeat = false;
    AddTextureWarmJobs(text);
    // White lettering on a see-through ground (3D text once its words are in) is kept as its
    // alpha alone: another format again.
    text.whiteOnly = true;
    AddTextureWarmJobs(text);
  }
  if (warmNext_ >= warmJobs_.size())
    for (const std::shared_ptr<Texture>& texture : TextureLibrary::All())
      if (texture->Name().rfind("sprites/", 0) != 0) AddTextureWarmJobs(KindOf(*texture)); // sprites: WarmInterface
  // The helper thread draws the jobs first, while there are some left (see WarmWorker), once a
  // state was missing from the driver's shader cache. A launch whose states are all cached
  // (every launch after the first, as long as the cache keeps them) never starts it: its
  // context would compile every program a second time, some 25 MB at the peak, for nothing.
  if (warmNext_ < warmJobs_.size() && !warmWorkerFailed_ && warmMissed_) {
    if (!warmWorker_) {
      std::string why;
      const int mapSize = options_.shadowMapSize > 0 ? options_.shadowMapSize : QualitySettings::ShadowMapSize();
      warmWorker_ = WarmWorker::Start(window_, mapSize, why);
      warmGiven_ = 0;
      warmGivenKey_ = -1;
      if (!warmWorker_) {
        warmWorkerFailed_ = true;
        engine::Log::Debug("warm-up: no helper thread (" + why + "), states compiled in the loading frames");
      }
    }
    if (warmWorker_ && (warmGiven_ != warmJobs_.size() || warmGivenKey_ != warmKey_)) {
      warmWorker_->Give(warmJobs_, warmKey_, size, warmNext_);
      warmGiven_ = warmJobs_.size();
      warmGivenKey_ = warmKey_;
    }
  }
  const Stats counted = building_;
  const auto start = std::chrono::steady_clock::now();
  if (warmNext_ < warmJobs_.size()) {
    // From one loading frame's warm-up to the next: how long the frames with jobs took.
    if (warmFrames_ == 0) warmBegan_ = start;
    if (warmFrames_++ > 0) {
      const double gap = std::chrono::duration<double>(start - warmLast_).count();
      warmLongest_ = std::max(warmLongest_, gap);
      if (gap > 0.05) ++warmSlow_;
    }
    warmLast_ = start;
  }
  while (warmNext_ < warmJobs_.size()) {
    // Each state once the helper has drawn it: the driver then finds it in its shader cache.
    if (warmWorker_ && !warmWorker_->Ready(warmNext_)) break;
    const auto jobStart = std::chrono::steady_clock::now();
    const WarmJob& job = warmJobs_[warmNext_++];
    RunWarmJob(job, size);
    // Tens of ms: compiled, not found in the cache. The driver's own copies are compiled on
    // every launch and no helper can spare them, so they don't count. The programs that may
    // have compiled are linked again (see BuildPrograms; a link costs a millisecond or so);
    // the helper starts only for a state that surely compiled: on a busy machine with two
    // cores a state found in the cache may take over 20 ms too.
    const auto took = std::chrono::steady_clock::now() - jobStart;
    if (!job.DriverCopy() && took > std::chrono::milliseconds(20)) BuildPrograms(&job);
    if (!job.DriverCopy() && took > std::chrono::milliseconds(40)) {
      if (!warmMissed_ && !warmWorker_ && !warmWorkerFailed_) {
        char line[160];
        std::snprintf(line, sizeof line, "warm-up: state %zu of %zu took %.1f ms (compiled): a helper thread draws the rest first",
                      warmNext_, warmJobs_.size(), std::chrono::duration<double, std::milli>(took).count());
        engine::Log::Debug(line);
      }
      warmMissed_ = true;
    }
    // A job that took this long compiled something: the rest wait for the next frame.
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(4)) break;
  }
  building_ = counted;
  if (warmFrames_ > 0 && warmNext_ >= warmJobs_.size()) {
    char line[200];
    std::snprintf(line, sizeof line, "warm-up: %zu states in %d loading frames (%.1f s), %d of them over 50 ms, the longest %.1f ms%s",
                  warmJobs_.size(), warmFrames_, std::chrono::duration<double>(std::chrono::steady_clock::now() - warmBegan_).count(),
                  warmSlow_, warmLongest_ * 1000.0,
                  warmWorker_ ? ", compiled on a helper thread first" : "");
    engine::Log::Debug(line);
    warmFrames_ = warmSlow_ = 0;
    warmLongest_ = 0;
  }
  // All drawn: the helper, idle now, ends and its context is freed (a few milliseconds).
  if (warmWorker_ && warmNext_ >= warmJobs_.size()) warmWorker_.reset();
}

unsigned Renderer::WarmTarget() {
  if (warmFramebuffer_) return warmFramebuffer_;
  // 6 by 6: neither side a power of two, like the scaled pictures (see ChooseTarget).
  const bool complete = MakePictureTarget(glm::ivec2(6), warmFramebuffer_, warmColor_, warmDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The states are then compiled on first use, as without a warm-up.
  if (!complete) FreePictureTarget(warmFramebuffer_, warmColor_, warmDepth_);
  return warmFramebuffer_;
}

void Renderer::RunWarmJob(const WarmJob& job, glm::ivec2 size) {
  using Pass = WarmJob::Pass;
  switch (job.pass) {
  case Pass::Hold:
    // One pixel each way, a frame each (drawn over by this frame's clear).
    HoldPicture(size, glm::ivec2(1));
    holdNext_ = false;
    glViewport(0, 0, size.x, size.y);
    return;
  case Pass::ShowHeld:
    ShowHeldPicture(glm::ivec2(1), true);
    glViewport(0, 0, size.x, size.y);
    return;
  case Pass::Smooth:
    // Reads the full-size picture it reads when drawing.
    if (!SceneTarget(size)) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    Smooth(size);
    glDisable(GL_SCISSOR_TEST);
    return;
  case Pass::Blit:
    // A few pixels of the small picture scaled up into the window's corner.
    if (!WarmTarget()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, warmFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, 2, 2, 0, 0, 3, 3, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  default:
    break;
  }
  const unsigned framebuffer = job.window ? 0 : WarmTarget();
  if (!job.window && !framebuffer) return;
  if (job.mirrored && !WarmTarget()) return;
  if (!warmMesh_) {
    warmMesh_ = std::make_unique<Mesh>("warm-up");
    warmMesh_->Vertices().resize(3); // three corners in one place: nothing is rasterised
    warmMesh_->Indices() = {0, 1, 2};
    warmMesh_->Changed();
  }
  const bool shadows = (warmKey_ & 1) != 0;
  const int mapSize = options_.shadowMapSize > 0 ? options_.shadowMapSize : QualitySettings::ShadowMapSize();
  if (shadows && mapSize != shadowMap_->Size() && !shadowMap_->Ensure(mapSize)) return;
  shadowMap_->SetSoft((warmKey_ & 2) != 0);
  const Texture* texture = TextureLibrary::White().get();
  if (job.textured) {
    std::shared_ptr<Texture>& made = warmTextures_[job.texture];
    if (!made) {
      // Coloured: a picture white wherever it shows goes up in another format (see Texture).
      // 12 texels: not a power of two, whole blocks for block compression.
      const glm::u8vec4 fill = job.texture.whiteOnly ? glm::u8vec4(255, 255, 255, 128) : glm::u8vec4(128, 128, 128, 255);
      made = std::make_shared<Texture>("warm-up", Bitmap(job.texture.potWidth ? 4 : 12, job.texture.potHeight ? 4 : 12, fill));
      made->smooth = job.texture.smooth;
      made->repeat = job.texture.repeat;
      made->blendMipLevels = job.texture.blendMipLevels;
      made->compress = job.texture.compress;
      made->followsTextureLimit = false;
    }
    texture = made.get();
  }
  Item item{};
  item.mesh = warmMesh_.get();
  item.texture = texture;
  item.glossy = job.glossy;
  item.sphere = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  item.instance.model = glm::mat4(1.0f);
  item.instance.tint = glm::vec4(1.0f);
  item.instance.uvTransform = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  item.instance.flags = glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
  items_.assign(1, item);
  order_.assign(1, 0);
  if (job.pass == Pass::Casters) {
    if (shadowMap_->BeginStillPass()) {
      BeginShadowState();
      DrawBatches(order_, true);
      shadowMap_->BeginPassFromStill();
    } else {
      shadowMap_->BeginPass();
    }
    BeginShadowState();
    DrawBatches(order_, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stillValid_ = false;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    if (job.pass == Pass::Sky) {
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      sky_->Use();
      glBindVertexArray(emptyVertexArray_);
      glDrawArrays(GL_TRIANGLES, 0, 3); // the scissor keeps every pixel
      glBindVertexArray(0);
    } else {
      glDepthFunc(GL_LESS);
      if (job.seeThrough) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      if (job.shadows) shadowMap_->BindTexture(kShadowUnit);
      ShaderProgram* lit[4];
      for (int i = 0; i < 4; ++i) lit[i] = lit_[job.shadows][i & 1][i >> 1].get();
      if (job.pass == Pass::Water) {
        // Drawn untextured (white), the mirrored picture read as a small clamped one.
        for (ShaderProgram*& program : lit) program = water_[job.mirrored ? 1 : 0].get();
        if (!warmWhite_) {
          warmWhite_ = std::make_shared<Texture>("warm-up white", Bitmap(1, 1)); // as the library's
          warmWhite_->followsTextureLimit = false;
        }
        warmWhite_->Bind(kMainTexUnit);
        if (job.mirrored) {
          glActiveTexture(GL_TEXTURE0 + kReflectionUnit);
          glBindTexture(GL_TEXTURE_2D, warmColor_);
        }
      }
      DrawBatches(order_, false, lit);
      glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_SCISSOR_TEST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  items_.clear();
  order_.clear();
}

void Renderer::WarmInterface(glm::ivec2 size) {
  const nlohmann::json* data = engine::Engine::Current().Scenes().PendingSceneData();
  if (!data || !interface_) return;
  if (data != warmData_) {
    // Every Text's font and size and every Image's sprite in the data, each once; the buttons'
    // labels' font too.
    warmData_ = data;
    warmInterface_.clear();
    warmInterfaceNext_ = 0;
    std::set<std::pair<std::string, int>> fonts{{"", 14}};
    std::set<std::string> sprites;
    std::vector<const nlohmann::json*> open{data};
    while (!open.empty()) {
      const nlohmann::json& j = *open.back();
      open.pop_back();
      if (j.is_object()) {
        const auto type = j.find("type");
        if (type != j.end() && *type == "Text") {
          const auto size = j.find("fontSize");
          const auto font = j.find("font");
          fonts.insert({font != j.end() && font->is_string() ? font->get<std::string>() : std::string(),
                        size != j.end() && size->is_number_integer() ? size->get<int>() : 14});
        } else if (type != j.end() && *type == "Image") {
          const auto sprite = j.find("sprite");
          if (sprite != j.end() && sprite->is_string() && !sprite->get<std::string>().empty())
            sprites.insert(sprite->get<std::string>());
        }
      }
      if (j.is_structured())
        for (const auto& child : j) open.push_back(&child);
    }
    for (const auto& [name, size] : fonts) warmInterface_.push_back({true, name, size});
    for (const auto& name : sprites) warmInterface_.push_back({false, name, 0});
  }
  const auto start = std::chrono::steady_clock::now();
  while (warmInterfaceNext_ < warmInterface_.size() &&
         std::chrono::steady_clock::now() - start < std::chrono::milliseconds(6)) {
    const InterfaceWarm& w = warmInterface_[warmInterfaceNext_++];
    // Made, uploaded and drawn once with nothing covered: the interface program's state for
    // that kind of picture is compiled here rather than in the scene's first frame.
    if (!w.font) {
      interface_->Warm("sprites/" + w.name, size);
    } else if (const ui::DrawFont* font = ui::DrawFont::Find(w.name, w.size)) {
      interface_->Warm(font->AtlasKey(), size);
    }
  }
}

void Renderer::PrepareNextScene() {
  // Once per scene built ahead: the fonts of its 3D text (a bake costs a few milliseconds).
  const engine::Scene* next = engine::Engine::Current().Scenes().PendingScene();
  if (!next || next == preparedScene_) return;
  preparedScene_ = next;
  TextMesh::PrepareFonts(*next);
}

bool Renderer::Preload(double budgetSeconds) {
  const auto start = std::chrono::steady_clock::now();
  bool done = true;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // What is up already binds at no cost: each frame goes through the list from the top.
    items_[i].mesh->Bind();
    items_[i].texture->Bind(kMainTexUnit);
    if (i + 1 < items_.size() &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budgetSeconds) {
      done = false;
      break;
    }
  }
  glBindVertexArray(0);
  return done;
}

void Renderer::HoldPicture(glm::ivec2 size, glm::ivec2 copied) {
  if (heldSize_ != size) ReleaseHeldPicture();
  if (!heldFramebuffer_) {
    glGenFramebuffers(1, &heldFramebuffer_);
    glGenRenderbuffers(1, &heldColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, heldColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, heldFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, heldColor_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      ReleaseHeldPicture(); // the switch is then drawn at once, as without
      return;
    }
    heldSize_ = size;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, heldFramebuffer_);
  glBlitFramebuffer(0, 0, copied.x, copied.y, 0, 0, copied.x, copied.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  holdNext_ = true;
}

void Renderer::ShowHeldPicture(glm::ivec2 size, bool release) {
  if (!heldFramebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, heldFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, heldSize_.x, heldSize_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (release) ReleaseHeldPicture();
}

void Renderer::ReleaseHeldPicture() {
  if (heldFramebuffer_ && Window::ContextLive()) {
    glDeleteFramebuffers(1, &heldFramebuffer_);
    glDeleteRenderbuffers(1, &heldColor_);
  }
  heldFramebuffer_ = heldColor_ = 0;
  heldSize_ = glm::ivec2(0);
}

void Renderer::DrawCamera(Camera& camera, glm::ivec2 size) {
  DrawShadows(camera);

  const glm::vec4 vp = camera.viewport;
  const glm::ivec2 origin(static_cast<int>(std::lround(vp.x * static_cast<float>(size.x))),
                          static_cast<int>(std::lround(vp.y * static_cast<float>(size.y))));
  const glm::ivec2 extent(std::max(1, static_cast<int>(std::lround(vp.z * static_cast<float>(size.x)))),
                          std::max(1, static_cast<int>(std::lround(vp.w * static_cast<float>(size.y)))));
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(origin.x, origin.y, extent.x, extent.y);
  glEnable(GL_SCISSOR_TEST);
  glScissor(origin.x, origin.y, extent.x, extent.y);
  glDepthMask(GL_TRUE);
  if (camera.clearDepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    const glm::vec4 bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  const glm::mat4 viewProjection =
      camera.ProjectionMatrix(static_cast<float>(extent.x) / static_cast<float>(extent.y)) * camera.ViewMatrix();
  const Frustum frustum(viewProjection);
  const Environment& env = Environment::Current() ? *Environment::Current() : *defaultEnvironment_;
  const bool sky = env.sky && !camera.clearDepthOnly;
  // Under a sky whose horizon is the fog's colour, whatever lies wholly in the full fog would
  // be drawn in that colour over that colour: leave it out.
  const float fogOut = sky && env.fog ? std::max(env.fogEnd, env.fogStart) : std::numeric_limits<float>::max();
  order_.clear();
  distance_.resize(items_.size());
  const glm::vec3 eye = camera.GetTransform().Position();
  int standIns = 0;
  for (std::uint32_t i = 0; i < items_.size(); ++i)
    if (items_[i].shadowsOnly) {
      ++standIns;
    } else if (frustum.Sees(items_[i].sphere)) {
      const glm::vec3 d = glm::vec3(items_[i].sphere) - eye;
      distance_[i] = glm::dot(d, d);
      const float beyond = fogOut + items_[i].sphere.w;
      if (distance_[i] > beyond * beyond) continue;
      order_.push_back(i);
    }
  building_.culled += static_cast<int>(items_.size() - order_.size()) - standIns;
  // Solid ones by batch, the batches near to far by their nearest item and near to far inside
  // each, ground last: hidden pixels then fail the depth test before they are shaded, which is
  // most of what a software rasteriser can save. See-through ones after them, far to near so
  // nearer ones blend over farther ones (batches then only join neighbours).
  const auto solidEnd = std::partition(order_.begin(), order_.end(), [this](std::uint32_t i) { return !items_[i].seeThrough; });
  seeThrough_.assign(solidEnd, order_.end());
  order_.erase(solidEnd, order_.end());
  const auto mirrorsAt = std::partition(order_.begin(), order_.end(), [this](std::uint32_t i) { return !items_[i].mirror; });
  mirrors_.assign(mirrorsAt, order_.end());
  order_.erase(mirrorsAt, order_.end());
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const Item &x = items_[a], &y = items_[b];
    if (x.drawLast != y.drawLast) return y.drawLast;
    if (x.mesh != y.mesh) return x.mesh < y.mesh;
    if (x.texture != y.texture) return x.texture < y.texture;
    if (x.glossy != y.glossy) return y.glossy;
    return distance_[a] < distance_[b];
  });
  runs_.clear();
  for (std::uint32_t start = 0, n = static_cast<std::uint32_t>(order_.size()); start < n;) {
    const Item& head = items_[order_[start]];
    std::uint32_t end = start + 1;
    while (end < n) {
      const Item& next = items_[order_[end]];
      if (next.mesh != head.mesh || next.texture != head.texture || next.glossy != head.glossy ||
          next.drawLast != head.drawLast)
        break;
      ++end;
    }
    runs_.push_back({head.drawLast, distance_[order_[start]], start, end});
    start = end;
  }
  std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
    if (a.last != b.last) return b.last;
    return a.distance < b.distance;
  });
  byRun_.clear();
  for (const Run& run : runs_) byRun_.insert(byRun_.end(), order_.begin() + run.begin, order_.begin() + run.end);
  order_.swap(byRun_);
  std::sort(seeThrough_.begin(), seeThrough_.end(),
            [this](std::uint32_t a, std::uint32_t b) { return distance_[a] > distance_[b]; });

  const Light* sun = Light::Sun();
  glm::vec3 ambient = env.ambientColor, groundAmbient = env.GroundAmbient();
  if (!sun && !Environment::Current()) ambient = groundAmbient = glm::vec3(1.0f); // a bare scene: flat colours
  const glm::vec3 sunColor = sun ? sun->color * sun->intensity : glm::vec3(0.0f);
  const glm::vec3 towardsSun = sun ? -sun->Direction() : glm::vec3(0, 1, 0);
  // The lit shaders' uFog: 1 / (end - start) and start / (end - start), both 0 without fog.
  const float fogPerMetre = env.fog ? 1.0f / std::max(env.fogEnd - env.fogStart, 1e-3f) : 0.0f;
  const LitLight light{glm::normalize(towardsSun), sunColor, ambient, groundAmbient, env.fogColor,
                       glm::vec2(fogPerMetre, env.fogStart * fogPerMetre), env.skyColor};
  const glm::mat4 projection = camera.ProjectionMatrix(static_cast<float>(extent.x) / static_cast<float>(extent.y));
  const bool mirrored = !mirrors_.empty() && DrawReflection(camera, extent, projection, light);
  if (mirrored) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(origin.x, origin.y, extent.x, extent.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(origin.x, origin.y, extent.x, extent.y);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view mirrors x (see Camera::LookAlong): outward faces wind clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  ShaderProgram* lit[4];
  for (int i = 0; i < 4; ++i) lit[i] = lit_[shadowsThisPass_][i & 1][i >> 1].get();
  for (ShaderProgram* program : lit) {
    program->Use();
    program->Set("uViewProjection", viewProjection);
    program->Set("uSunDirection", glm::normalize(towardsSun));
    program->Set("uSunColor", sunColor);
    program->Set("uAmbient", ambient);
    program->Set("uGroundAmbient", groundAmbient);
    program->Set("uCameraPosition", camera.GetTransform().Position());
    program->Set("uFogColor", env.fogColor);
    program->Set("uFog", light.fog);
    program->Set("uSkyColor", env.skyColor);
    if (shadowsThisPass_) {
      program->Set("uLightViewProjection", lightViewProjection_);
      program->Set("uNormalBias", normalBias_);
      program->Set("uShadowBias", depthBias_);
      program->Set("uShadowStrength", sun ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f);
    }
  }
  if (shadowsThisPass_) shadowMap_->BindTexture(kShadowUnit);
  DrawBatches(order_, false, lit);
  if (!mirrors_.empty()) {
    ShaderProgram* water = water_[mirrored ? 1 : 0].get();
    water->Use();
    water->Set("uViewProjection", viewProjection);
    water->Set("uCameraPosition", eye);
    SetLight(*water, light);
    water->Set("uTime", static_cast<float>(std::fmod(engine::Time::Now(), 3600.0)));
    if (mirrored) {
      water->Set("uViewportRect", glm::vec4(origin.x, origin.y, 1.0f / static_cast<float>(extent.x), 1.0f / static_cast<float>(extent.y)));
      glActiveTexture(GL_TEXTURE0 + kReflectionUnit);
      glBindTexture(GL_TEXTURE_2D, reflectionColor_);
    }
    TextureLibrary::White()->Bind(kMainTexUnit); // an untextured surface reads white
    ShaderProgram* programs[4] = {water, water, water, water};
    DrawBatches(mirrors_, false, programs);
  }
  if (sky) {
    // Behind everything solid: only the pixels still at the far plane pass.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_->Use();
    sky_->Set("uInverseViewProjection", glm::inverse(viewProjection));
    sky_->Set("uCameraPosition", eye);
    sky_->Set("uSunDirection", glm::normalize(towardsSun));
    sky_->Set("uSunColor", sun ? sun->color * sun->intensity : glm::vec3(0.0f));
    sky_->Set("uHorizon", env.fog ? env.fogColor : glm::vec3(camera.backgroundColor));
    sky_->Set("uZenith", env.skyColor);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++building_.drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
  }
  if (!seeThrough_.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(seeThrough_, false, lit);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::SetLight(ShaderProgram& program, const LitLight& light) {
  program.Set("uSunDirection", light.towardsSun);
  program.Set("uSunColor", light.sunColor);
  program.Set("uAmbient", light.ambient);
  program.Set("uGroundAmbient", light.groundAmbient);
  program.Set("uFogColor", light.fogColor);
  program.Set("uFog", light.fog);
  program.Set("uSkyColor", light.skyColor);
}

bool Renderer::DrawReflection(Camera& camera, glm::ivec2 extent, const glm::mat4& projection, const LitLight& light) {
  if (!QualitySettings::ShadowsOn()) return false;
  const std::uint32_t nearest = *std::min_element(mirrors_.begin(), mirrors_.end(),
                                                  [this](std::uint32_t a, std::uint32_t b) { return distance_[a] < distance_[b]; });
  const Item& water = items_[nearest];
  const glm::vec3 eye = camera.GetTransform().Position();
  const float height = (water.instance.model * glm::vec4(0.0f, water.mesh->BoundsMax().y, 0.0f, 1.0f)).y;
  if (eye.y <= height + 0.05f || std::sqrt(distance_[nearest]) - water.sphere.w > kMirrorReach) return false;

  const glm::ivec2 size = glm::max(extent / 4, glm::ivec2(16));
  if (reflectionSize_ != size) {
    ReleaseReflection();
    const bool complete = MakePictureTarget(size, reflectionFramebuffer_, reflectionColor_, reflectionDepth_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    if (!complete) {
      ReleaseReflection();
      return false;
    }
    reflectionSize_ = size;
  }

  // The world mirrored in the plane y = height, seen by the same camera; the near plane on the
  // water, so nothing below it shows.
  glm::mat4 mirror(1.0f);
  mirror[1][1] = -1.0f;
  mirror[3][1] = 2.0f * height;
  const glm::mat4 view = camera.ViewMatrix() * mirror;
  const glm::mat4 viewProjection = ClipToPlane(projection, view, glm::vec4(0.0f, 1.0f, 0.0f, -height)) * view;
  const Frustum frustum(projection * view);
  const glm::vec3 centre(water.sphere);
  reflected_.clear();
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.seeThrough || item.mirror || item.shadowsOnly || item.sphere.w < kMirrorSmallest) continue;
    const glm::vec3 d = glm::vec3(item.sphere) - centre;
    const float reach = kMirrorShows + item.sphere.w;
    if (glm::dot(d, d) > reach * reach || item.sphere.y + item.sphere.w < height || !frustum.Sees(item.sphere)) continue;
    reflected_.push_back(i);
  }
  std::sort(reflected_.begin(), reflected_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const Item &x = items_[a], &y = items_[b];
    return x.mesh != y.mesh ? x.mesh < y.mesh : x.texture < y.texture;
  });

  glBindFramebuffer(GL_FRAMEBUFFER, reflectionFramebuffer_);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f); // alpha 0: the sky goes there
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW); // mirrored: the outward faces wind the other way
  glDisable(GL_BLEND);
  ShaderProgram* lit[4];
  for (int i = 0; i < 4; ++i) lit[i] = lit_[0][i & 1][i >> 1].get();
  for (ShaderProgram* program : lit) {
    program->Use();
    program->Set("uViewProjection", viewProjection);
    program->Set("uCameraPosition", glm::vec3(mirror * glm::vec4(eye, 1.0f)));
    SetLight(*program, light);
  }
  DrawBatches(reflected_, false, lit);
  glFrontFace(GL_CW);
  ++building_.reflections;
  return true;
}

void Renderer::ReleaseReflection() {
  FreePictureTarget(reflectionFramebuffer_, reflectionColor_, reflectionDepth_);
  reflectionSize_ = glm::ivec2(0);
}

void Renderer::DrawBatches(const std::vector<std::uint32_t>& order, bool shadowPass, ShaderProgram* const* lit) {
  if (order.empty()) return;
  const Texture* white = TextureLibrary::White().get();
  const ShaderProgram* current = nullptr;
  upload_.clear();
  upload_.reserve(order.size());
  for (std::uint32_t i : order) upload_.push_back(items_[i].instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(),
               GL_STREAM_DRAW);

  std::size_t start = 0;
  while (start < order.size()) {
    const Item& head = items_[order[start]];
    std::size_t end = start + 1;
    while (end < order.size()) {
      const Item& next = items_[order[end]];
      if (next.mesh != head.mesh || (!shadowPass && (next.texture != head.texture || next.glossy != head.glossy))) break;
      ++end;
    }
    head.mesh->Bind();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = start * sizeof(Instance);
    auto attribute = [&](GLuint location, std::size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
      glVertexAttribDivisor(location, 1);
    };
    for (GLuint c = 0; c < 4; ++c) attribute(4 + c, offsetof(Instance, model) + c * sizeof(glm::vec4));
    attribute(8, offsetof(Instance, tint));
    attribute(9, offsetof(Instance, uvTransform));
    attribute(10, offsetof(Instance, flags));
    if (!shadowPass) {
      ShaderProgram* program = lit[(head.texture != white ? 1 : 0) + (head.glossy ? 2 : 0)];
      if (program != current) {
        program->Use();
        current = program;
      }
      if (head.texture != white) head.texture->Bind(kMainTexUnit);
    }
    const auto count = static_cast<GLsizei>(end - start);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(head.mesh->IndexCount()), head.mesh->GlIndexType(),
                            nullptr, count);
    ++building_.drawCalls;
    if (shadowPass) {
      ++building_.shadowDrawCalls;
    } else {
      building_.instances += count;
      building_.triangles += static_cast<long long>(head.mesh->TriangleCount()) * count;
    }
    start = end;
  }
  glBindVertexArray(0);
}

void Renderer::FrameEnd(double) {
  if (!drewThisFrame_ || !window_.IsOpen()) return;
  drewThisFrame_ = false;
  const glm::ivec2 size = window_.DrawableSize();
  const bool paint = !(holding_ && holdStage_ == 1); // the new scene has only just started
  if (paint && interface_ && engine::Engine::HasCurrent()) ui::UiPainter::Paint(engine::Engine::Current(), *interfaceList_);
  if (paint && (!overlays_.empty() || (interface_ && !interfaceList_->Empty()))) {
    UiRenderer::BeginWindowPass(size);
    if (interface_) {
      stats_.interfaceDrawCalls = interface_->Draw(*interfaceList_, size);
      stats_.drawCalls += stats_.interfaceDrawCalls;
    }
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
      Overlay draw = overlays_[i].draw;
      draw(size);
    }
    glDisable(GL_BLEND);
  }
  const bool firstOfScene = finishNext_;
  finishNext_ = false;
  if (holding_) {
    // The new scene's interface was drawn only to make its fonts and pictures: the loading
    // screen goes over it.
    holding_ = false;
    ShowHeldPicture(size, holdStage_ == 2 && uploadsDone_);
    finishNext_ = holdStage_ == 2 && uploadsDone_;
  } else if (!captureRequested_ && engine::Engine::HasCurrent() &&
             engine::Engine::Current().Scenes().BackgroundSwitchDue()) {
    HoldPicture(size, size);
  }
  if (captureRequested_) {
    captureRequested_ = false;
    capture_ = Bitmap(size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, capture_.Pixels().data());
    capture_.FlipRows();
    // The window has no alpha to speak of: the picture is opaque.
    for (std::size_t i = 3; i < capture_.Pixels().size(); i += 4) capture_.Pixels()[i] = 255;
    if (captureFile_) {
      captureWritten_ = capture_.WritePng(*captureFile_);
      if (captureWritten_) engine::Log::Debug("screenshot written: " + captureFile_->string());
    }
  }
  // The new scene's first full picture is waited for here: left in flight, the next frame's
  // draws stall on it piecemeal (measured: ~100 ms more than waiting for it at once).
  if (firstOfScene) glFinish();
  window_.Swap();
  // At most one frame in flight: wait until the one before this is drawn. Without a display
  // to pace them (a software rasteriser, an offscreen surface) frames would queue up unseen,
  // to be paid for all at once at the next upload, and the frame rate would count frames
  // handed over rather than drawn.
  if (previousFrame_) {
    while (glClientWaitSync(static_cast<GLsync>(previousFrame_), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000) ==
           GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(static_cast<GLsync>(previousFrame_));
  }
  previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  const auto now = std::chrono::steady_clock::now();
  if (totals_.frames == 0) firstPresent_ = now;
  ++totals_.frames;
  const int loads = engine::Engine::HasCurrent() ? engine::Engine::Current().Scenes().LoadCount() : 0;
  const bool warming = engine::Engine::HasCurrent() && engine::Engine::Current().Scenes().BackgroundLoadPending();
  if (loads != sceneLoads_) {
    sceneLoads_ = loads;
    // A new scene's renderers: forget the old ones (an address may come back).
    tracks_.clear();
    still_.clear();
    stillValid_ = false;
    scenePresent_ = now;
    totals_.sceneFrames = 0;
  }
  ++totals_.sceneFrames;
  totals_.sceneSeconds = std::chrono::duration<double>(now - scenePresent_).count();
  if (totals_.frames > 1) {
    const double gap = std::chrono::duration<double>(now - lastPresent_).count();
    // Loading screens (warming up, loading in the background), the held pictures of a switch and
    // a new scene's first frames are slow for reasons a smaller picture does not help: they do
    // not count towards the automatic render scale.
    if (warming || holdStage_ != 0 || totals_.sceneFrames <= kSettleFrames) {
      slowSeconds_ = quickSeconds_ = recentSeconds_ = 0;
    } else {
      AdjustScale(gap);
    }
    if (gap > totals_.longestFrame) {
      totals_.longestFrame = gap;
      totals_.longestFrameAt = totals_.frames;
    }
  }
  lastPresent_ = now;
  totals_.seconds = std::chrono::duration<double>(now - firstPresent_).count();
  totals_.drawCalls += stats_.drawCalls;
  totals_.triangles += stats_.triangles;
}

} // namespace render
