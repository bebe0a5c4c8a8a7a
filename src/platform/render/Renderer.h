#pragma once
// Draws the scene every frame: the engine system behind the window. In Render() (after the
// late hooks) it gathers every enabled MeshRenderer, and for each camera that shows (see
// Camera) draws the sun's shadow map and then the scene, culled to the camera's view and
// instanced: renderers sharing a mesh and a texture go out in one draw call, whatever their
// colours and texture offsets. Renderers whose colour is see-through (alpha below 1) are drawn
// after the solid ones, far to near, blended, without writing depth or casting shadows. In FrameEnd() it draws the interface (the widgets of the UI
// package, see ui::UiPainter) and any other overlays, takes a capture when one was asked for,
// and shows the picture.
//
// The window must outlive the renderer; the renderer keeps the UI screen size (UiScreen) equal
// to the drawable size, the swap interval equal to the quality setting and the display awake
// as ScreenSleep says. It also counts what the run drew (RunTotals) for the end-of-run report.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/render/Bitmap.h"

namespace engine {
class Scene;
}

namespace ui {
class DrawList;
}

namespace render {

class Camera;
class Environment;
class Mesh;
class MeshRenderer;
class ShaderProgram;
class ShadowMap;
class Texture;
class UiRenderer;
class WarmWorker;
class Window;

class Renderer : public engine::EngineSystem {
public:
  struct Options {
    int shadowMapSize = 0; // texels a side; 0: as QualitySettings::ShadowMapSize() says
    bool drawInterface = true;
  };
  struct Stats {
    int drawCalls = 0;       // every draw call of the frame, shadow passes included
    int shadowDrawCalls = 0;
    int instances = 0;       // mesh renderers drawn (all cameras)
    int culled = 0;          // mesh renderers left out of a camera's view (summed over cameras)
    long long triangles = 0;
    int cameras = 0;
    int interfaceDrawCalls = 0; // counted in drawCalls too
    int reflections = 0;        // pictures of the scene mirrored in a water surface (see below)
  };
  // What the run has drawn so far: frames presented, and from the first frame to the last
  // the wall time, draw calls and triangles (for a frame-rate report at the end of a run), and
  // the longest time between two presents (the worst stall after the first frame).
  struct Totals {
    long long frames = 0;
    double seconds = 0; // from the first frame's present to the last one's
    double longestFrame = 0; // seconds, the longest gap between two successive presents
    long long longestFrameAt = 0; // the frame (1-based) that ended that gap
    long long drawCalls = 0;
    long long triangles = 0;
    // The same two figures since the last scene load (the scene being played at the end).
    long long sceneFrames = 0;
    double sceneSeconds = 0;
    double FramesPerSecond() const { return frames > 1 && seconds > 0 ? static_cast<double>(frames - 1) / seconds : 0; }
    double SceneFramesPerSecond() const {
      return sceneFrames > 1 && sceneSeconds > 0 ? static_cast<double>(sceneFrames - 1) / sceneSeconds : 0;
    }
    double DrawCallsPerFrame() const { return frames > 0 ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0; }
  };
  using Overlay = std::function<void(glm::ivec2 drawableSize)>;

  explicit Renderer(Window& window);
  Renderer(Window& window, const Options& options);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when the shaders or the shadow map could not be made (Error() says why); the renderer
  // then only clears the window.
  bool Ready() const { return ready_; }
  const std::string& Error() const { return error_; }

  void Render() override;
  void FrameEnd(double realDelta) override;

  // Drawn in the order added, after the scene and the interface, with depth off and alpha
  // blending on.
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int id);

  // The picture of the next frame is kept (LastCapture) and, given a file, written as PNG.
  void CaptureNextFrame(std::optional<std::filesystem::path> pngFile = std::nullopt);
  bool CapturePending() const { return captureRequested_; }
  // Rows from the top, like the PNG.
  const Bitmap& LastCapture() const { return capture_; }
  bool LastCaptureWritten() const { return captureWritten_; }

  // The fraction of the window the 3D picture is drawn at this frame: the render-scale
  // setting, or below it while the automatic choice holds the frame rate.
  float RenderScale() const { return scale_; }
  // Where the automatic choice goes down to from `scale` after frames of `frameSeconds`: one
  // step of 0.1, or more at once for frames far over 1/30 s; never below kMinRenderScale.
  static float ScaleDown(float scale, double frameSeconds);

  const Stats& LastStats() const { return stats_; }
  const Totals& RunTotals() const { return totals_; }
  // Waits until the GPU has finished the frame (benchmarks).
  void Finish() const;
  // Links every program again, as the warm-up does for those of a job that compiled a state (see
  // BuildPrograms); false (Error() says why, the old ones kept) when one does not link.
  bool RelinkPrograms() { return BuildPrograms(nullptr); }
  Window& GetWindow() const { return window_; }

private:
  friend class WarmWorker; // draws the warm-up's jobs with a renderer of its own on its thread
  struct Instance {
    glm::mat4 model;
    glm::vec4 tint;
    glm::vec4 uvTransform;
    glm::vec4 flags;
  };
  struct Item {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    const Texture* texture;
    glm::vec4 sphere; // world centre, radius
    bool castShadows;
    bool seeThrough; // colour alpha below 1: blended after the solid items
    bool glossy;     // mirrors the sky (the material's "_Reflect" above 0)
    bool mirror;     // a water surface ("_Mirror"): drawn after the solid items with the water shader
    bool drawLast;   // solid ground: after the other solid items
    bool shadowsOnly; // casts its shadow, not drawn
    Instance instance;
  };

  bool Setup();
  // The framebuffer the 3D picture goes into at `size` (the window's own when not scaled).
  unsigned SceneTarget(glm::ivec2 size);
  void ReleaseSceneTarget();
  // Sets target_ for a window of `size` at render scale `scale` (a picture of its own when scaled,
  // smoothed or under the automatic scale, else the window's) and returns the size the cameras
  // draw at.
  glm::ivec2 ChooseTarget(glm::ivec2 size, float scale);
  // The anti-aliasing pass: the picture onto the window, both `size` big.
  void Smooth(glm::ivec2 size);
  // Follows the frame time with the automatic render scale.
  void AdjustScale(double frameSeconds);
  void Gather();
  void DrawCamera(Camera& camera, glm::ivec2 size);
  void DrawShadows(Camera& camera);
  // Uploads the items picked by `order` (already sorted by batch) and draws them in runs; the
  // colour pass picks the lit program of each run from `lit`, by [glossy * 2 + textured].
  void DrawBatches(const std::vector<std::uint32_t>& order, bool shadowPass, ShaderProgram* const* lit = nullptr);
  // The caster pass's state and program (the shadow map bound).
  void BeginShadowState();
  // Water surfaces ("_Mirror" materials, horizontal): the nearest one in view, when the camera
  // is above it within kMirrorReach and the shadow map is on (the higher quality levels), gets a
  // picture of the scene mirrored in its plane, a quarter of the camera's size: the solid things
  // near it that the mirrored view sees, without shadows or sky (the water shader puts the sky
  // where nothing drew). False when none is drawn (the water then mirrors the sky alone).
  struct LitLight {
    glm::vec3 towardsSun, sunColor, ambient, groundAmbient, fogColor;
    glm::vec2 fog; // the lit shaders' uFog
    glm::vec3 skyColor;
  };
  static void SetLight(ShaderProgram& program, const LitLight& light);
  bool DrawReflection(Camera& camera, glm::ivec2 extent, const glm::mat4& projection, const LitLight& light);
  void ReleaseReflection();

  // Warm-up, while a loading screen is up: the pipeline states the next scene's passes will use
  // are drawn with a triangle of no area, each into a framebuffer of the kind the scene will draw
  // into (the window's, the renderer's own picture, or both when the automatic render scale may
  // switch between them). A software rasteriser compiles a state's shaders when it is first drawn
  // with (~30-100 ms each, for each framebuffer format and each kind of texture sampled: power of
  // two or not, wrapped or clamped, mip levels blended or not, block-compressed or not); without this the next scene's
  // first frames would pay for all of them at once. Jobs run until one has taken a few
  // milliseconds (it compiled something), so a frame pays for at most about one compile.
  void WarmUp(glm::ivec2 size);
  struct TextureKind {
    bool potWidth = true, potHeight = true, smooth = true, repeat = true, blendMipLevels = true, compress = false;
    bool whiteOnly = false; // white wherever it shows: kept as its alpha alone (see Texture)
    auto operator<=>(const TextureKind&) const = default;
  };
  static TextureKind KindOf(const Texture& texture);
  struct WarmJob {
    enum class Pass { Lit, Casters, Sky, Water, Hold, ShowHeld, Smooth, Blit } pass;
    bool window = false;  // into the window's framebuffer, else into a picture of the renderer's own
    bool shadows = false; // the lit program with shadows
    bool seeThrough = false;
    bool textured = false;
    TextureKind texture{};
    bool glossy = false; // the lit program that mirrors the sky
    bool mirrored = false; // water with a mirrored picture of the scene
    // A copy through the driver's own blitter (the held picture's two, the scaled copy): compiled
    // per context on every launch and kept in no shader cache.
    bool DriverCopy() const { return pass == Pass::Hold || pass == Pass::ShowHeld || pass == Pass::Blit; }
  };
  void AddTextureWarmJobs(const TextureKind& kind);
  void RunWarmJob(const WarmJob& job, glm::ivec2 size);
  // Links the programs again: all of them (null), or those `only` draws with. A software
  // rasteriser's compile of a state rewrites the program's shader in place, and it finds a state
  // in its shader cache by that shader as it is when asked: a program that compiled one state
  // would look up (and store) every later state under another name than a program just linked.
  // A launch whose states are all cached compiles nothing and only asks with programs as linked,
  // so each warm-up job that compiled links its programs again: what the next one compiles is
  // cached under the name the next launch asks for. False (the old program kept) when a link
  // fails.
  bool BuildPrograms(const WarmJob* only);
  // A small picture with the formats of the scene target (colour texture, depth), for warming
  // the states of the renderer's own picture before it is needed.
  unsigned WarmTarget();
  // Also while a loading screen is up: the fonts and interface pictures the next scene's data
  // names are made, uploaded and drawn with once (nothing covered), a few milliseconds' worth a
  // frame.
  void WarmInterface(glm::ivec2 size);
  // The picture of a frame after which a loading screen switches scenes is kept and shown in the
  // next frames, the first while the new scene starts, the next ones while it only uploads what
  // it draws (its meshes, textures and interface fonts), a few milliseconds' worth a frame (at
  // most kMaxUploadFrames of them): the scene's build, its start-up, its uploads and its first
  // full draw then fall in frames of their own.
  // `size`: the window's; `copied`: the part copied from its lower left corner.
  void HoldPicture(glm::ivec2 size, glm::ivec2 copied);
  void ShowHeldPicture(glm::ivec2 size, bool release);
  void ReleaseHeldPicture();
  // Uploads what the gathered items draw, until `budgetSeconds` have passed; true when all is up.
  bool Preload(double budgetSeconds);
  // Work for the scene built ahead of a switch, done while its loading screen is up.
  void PrepareNextScene();

  Window& window_;
  Options options_;
  bool ready_ = false;
  std::string error_;
  // The lit programs by [shadows][textured][glossy]: see ShaderSources.
  std::unique_ptr<ShaderProgram> lit_[2][2][2];
  std::unique_ptr<ShaderProgram> shadow_;
  std::unique_ptr<ShaderProgram> sky_;
  std::unique_ptr<ShaderProgram> smooth_; // anti-aliasing: see ShaderSources
  std::unique_ptr<ShaderProgram> water_[2]; // water surfaces by [mirrored]: see ShaderSources
  unsigned emptyVertexArray_ = 0; // the sky's triangle needs no vertex data
  std::unique_ptr<ShadowMap> shadowMap_;
  std::unique_ptr<Environment> defaultEnvironment_;
  std::unique_ptr<UiRenderer> interface_;
  std::unique_ptr<ui::DrawList> interfaceList_;
  unsigned instanceBuffer_ = 0;
  // The 3D picture when scaled or smoothed: colour (a texture) and depth, copied up to the window.
  unsigned sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  glm::ivec2 sceneSize_{0};
  unsigned target_ = 0; // framebuffer the cameras draw into this frame
  void* previousFrame_ = nullptr; // the fence after the last frame presented (GLsync)
  float scale_ = 1.0f;
  double slowSeconds_ = 0; // how long frames have been slower than 1/30 s (auto scale)
  double quickSeconds_ = 0; // how long they have been quick enough to raise it
  double recentSeconds_ = 0; // the recent frame time (a moving average) since the last step
  std::vector<Item> items_;
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> seeThrough_; // this camera's see-through items, far to near
  std::vector<std::uint32_t> mirrors_, reflected_; // this camera's water surfaces; what their mirror shows
  unsigned reflectionFramebuffer_ = 0, reflectionColor_ = 0, reflectionDepth_ = 0;
  glm::ivec2 reflectionSize_{0};
  std::vector<float> distance_; // squared, from the camera being drawn
  struct Run {
    bool last;
    float distance; // its nearest item's
    std::uint32_t begin, end;
  };
  std::vector<Run> runs_;            // this camera's solid batches, to order near to far
  std::vector<std::uint32_t> byRun_; // order_ rearranged by them
  std::vector<Instance> upload_;
  // Shadow casters: when each last moved, and the still ones whose depth the shadow map keeps
  // (with their world matrices then) for the light's view it was drawn from.
  struct Track {
    glm::mat4 model{1.0f};
    const Mesh* mesh = nullptr;
    std::uint32_t version = 0;
    std::uint64_t movedAt = 0;
    bool seen = false;
  };
  std::unordered_map<const MeshRenderer*, Track> tracks_;
  std::unordered_map<const MeshRenderer*, Track> still_;
  bool stillValid_ = false;
  glm::mat4 stillViewProjection_{1.0f};
  int stillMapSize_ = 0;
  std::vector<std::uint32_t> stillOrder_, moving_;
  bool shadowsThisPass_ = false;
  glm::mat4 lightViewProjection_{1.0f};
  float normalBias_ = 0.0f;
  float depthBias_ = 0.0f;

  struct OverlayEntry {
    int id;
    Overlay draw;
  };
  std::vector<OverlayEntry> overlays_;
  int nextOverlayId_ = 1;

  std::unique_ptr<Mesh> warmMesh_;
  std::map<TextureKind, std::shared_ptr<Texture>> warmTextures_;
  int warmKey_ = -1; // the settings the jobs below were made for (shadows, soft edges, targets)
  std::vector<WarmJob> warmJobs_;
  std::size_t warmNext_ = 0;
  std::set<TextureKind> warmKinds_; // kinds of texture whose jobs are in the list
  unsigned warmFramebuffer_ = 0, warmColor_ = 0, warmDepth_ = 0;
  std::shared_ptr<Texture> warmWhite_; // what water reads untextured (the library's white is the window context's)
  // The helper thread that draws the jobs first (see WarmWorker), while the list has jobs left
  // (ended with its context when the list is done); once it could not be made the warm-up
  // compiles in the loading frames.
  std::unique_ptr<WarmWorker> warmWorker_;
  bool warmWorkerFailed_ = false;
  bool warmMissed_ = false; // a warm-up state took a compile: the shader cache lacks them
  std::size_t warmGiven_ = 0; // jobs handed to it, for the settings below
  int warmGivenKey_ = -1;
  // The loading frames the list took, and the longest of them (logged when it is done).
  int warmFrames_ = 0, warmSlow_ = 0; // and how many took over 50 ms
  double warmLongest_ = 0;
  std::chrono::steady_clock::time_point warmLast_, warmBegan_;
  struct InterfaceWarm {
    bool font; // a font at `size`, else the sprite `name`
    std::string name;
    int size;
  };
  const void* warmData_ = nullptr; // the scene data the list below was read from
  std::vector<InterfaceWarm> warmInterface_;
  std::size_t warmInterfaceNext_ = 0;
  unsigned heldFramebuffer_ = 0, heldColor_ = 0;
  glm::ivec2 heldSize_{0};
  bool holdNext_ = false; // the picture just shown is shown again next frame
  bool holding_ = false;  // this frame shows the held picture
  int holdStage_ = 0;     // which of the held frames this is (0: none, 1: start-up, 2: uploads)
  bool uploadsDone_ = false; // the held upload frames are over: the next frame draws the scene
  int uploadFrames_ = 0;
  static constexpr int kMaxUploadFrames = 4;
  static constexpr double kUploadBudget = 0.008; // seconds of uploads a held frame
  bool finishNext_ = false; // the next frame is the new scene's first full one

  bool drewThisFrame_ = false;
  bool captureRequested_ = false;
  std::optional<std::filesystem::path> captureFile_;
  Bitmap capture_;
  bool captureWritten_ = false;
  Stats stats_;
  Totals totals_;
  std::chrono::steady_clock::time_point firstPresent_;
  std::chrono::steady_clock::time_point lastPresent_;
  std::chrono::steady_clock::time_point scenePresent_; // first present since the last scene load
  int sceneLoads_ = -1;
  Stats building_;
  bool warnedNoCamera_ = false;
  const engine::Scene* preparedScene_ = nullptr; // the scene built ahead whose 3D text fonts are made
};

} // namespace render
