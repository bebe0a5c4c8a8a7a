/*
 * Loads a banner ad through the network's worker and shows it as a scene object kept across scene
 * loads. Load reads the settings and queues the request; the worker gets the outcome from the
 * network, and the executor brings it back to the main thread, where the state changes and the
 * view is built. Hiding is a separate flag from the load state, so a banner can be hidden before
 * its ad arrives. Destroyed is final: later loads and late answers are ignored.
 */
#include "platform/ads/Banner.h"

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScreen.h"

namespace ads {
namespace {

// Anchor point on the screen for each position, as fractions (origin bottom-left).
glm::vec2 AnchorPoint(BannerAnchor a) {
  switch (a) {
    case BannerAnchor::Top: return {0.5f, 1.0f};
    case BannerAnchor::Bottom: return {0.5f, 0.0f};
    case BannerAnchor::TopLeft: return {0.0f, 1.0f};
    case BannerAnchor::TopRight: return {1.0f, 1.0f};
    case BannerAnchor::BottomLeft: return {0.0f, 0.0f};
    case BannerAnchor::BottomRight: return {1.0f, 0.0f};
    case BannerAnchor::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 1.0f};
}

} // namespace

std::shared_ptr<Banner> Banner::Create(std::string unitId, BannerSize size, BannerAnchor anchor) {
  auto banner = std::make_shared<Banner>(std::move(unitId), size, anchor);
  AdNetwork::Current().AdoptBanner(banner);
  return banner;
}

Banner::Banner(std::string unitId, BannerSize size, BannerAnchor anchor)
    : unitId_(std::move(unitId)), size_(size), anchor_(anchor) {}

// A load can succeed with no engine running; there is no view then, and the banner does not count
// as visible.
bool Banner::IsVisible() const { return state_ == State::Loaded && !hidden_ && view_; }

void Banner::Load(const std::optional<LoadRequest>& request) {
  if (state_ == State::Destroyed) return;
  state_ = State::Loading;
  // Each load takes a new number, and an answer counts only if its number is still the latest.
  // After two quick calls, numbered 1 and 2, the answer to 1 is dropped even if it arrives last.
  const int serial = ++loadSerial_;
  AdNetwork& network = AdNetwork::Current();
  network.RecordLoad("banner", unitId_);
  const AdNetworkConfig::Format settings = AdNetworkConfig::Load().banner;
  // A weak pointer, so a request under way does not keep the banner alive.
  std::weak_ptr<Banner> weak = weak_from_this();
  network.Worker().After(settings.latencySeconds, [weak, serial, unit = unitId_, request, settings] {
    AdNetwork& net = AdNetwork::Current();
    const std::optional<AdError> error = net.Serve(unit, request, settings);
    // Views are main-thread things: the banner takes its ad at the start of the next frame.
    net.Executor().ExecuteInUpdate([weak, serial, error, testAd = AdNetwork::IsTestUnit(unit)] {
      std::shared_ptr<Banner> self = weak.lock();
      if (!self || self->state_ == State::Destroyed || serial != self->loadSerial_) return;
      if (error) {
        self->state_ = State::Failed;
        AdNetwork::Current().RaiseEvent([self, e = *error] { self->failedToLoad.Invoke(e); });
        return;
      }
      self->Loaded(testAd);
    });
  });
}

void Banner::Loaded(bool testAd) {
  state_ = State::Loaded;
  // A later load reuses the existing view, with the label it was first given.
  if (!view_) BuildView(testAd);
  if (engine::Object* v = view_.Get()) v->SetActive(!hidden_);
  // The queued event owns a reference, so the banner still exists when its listeners run.
  std::shared_ptr<Banner> self = shared_from_this();
  AdNetwork::Current().RaiseEvent([self] { self->loaded.Invoke(); });
}

void Banner::BuildView(bool testAd) {
  if (!engine::Engine::HasCurrent()) return;
  engine::Engine& engine = engine::Engine::Current();
  engine::Object* o = engine.CreateObject("Banner");
  o->KeepAcrossScenes();
  auto* image = o->AddComponent<ui::Image>();
  image->color = {0.96f, 0.74f, 0.12f, 1.0f};
  const glm::vec2 point = AnchorPoint(anchor_);
  const glm::vec2 size = size_.Resolve(ui::UiScreen::SizeOf(engine));
  image->anchorMin = image->anchorMax = image->pivot = point;
  // Lays the strip out inward from its anchor. A 320 x 50 banner at the top right, point (1, 1),
  // gets offsets (-320, -50) to (0, 0); at the bottom centre, point (0.5, 0), it gets (-160, 0) to
  // (160, 50).
  image->offsetMin = -point * size;
  image->offsetMax = (glm::vec2(1.0f) - point) * size;
  if (size_.fullWidth) {
    // As wide as the screen, whatever it becomes.
    image->anchorMin.x = 0.0f;
    image->anchorMax.x = 1.0f;
    image->offsetMin.x = image->offsetMax.x = 0.0f;
  }
  engine::Object* label = engine.CreateObject("Label", o->GetScene());
  label->GetTransform().SetParent(&o->GetTransform(), false);
  auto* text = label->AddComponent<ui::Text>();
  text->text = testAd ? "Test ad - Citydrive" : "Citydrive - new cars in the garage";
  text->alignment = ui::TextAlignment::Center;
  text->fontSize = 20;
  text->color = {0.1f, 0.1f, 0.1f, 1.0f};
  text->raycastTarget = false;
  view_ = o;
}

void Banner::Hide() {
  hidden_ = true;
  if (engine::Object* v = view_.Get()) v->SetActive(false);
}

void Banner::Show() {
  hidden_ = false;
  // Before the ad has loaded only the flag changes; Loaded applies it when the ad arrives.
  if (engine::Object* v = view_.Get(); v && state_ == State::Loaded) v->SetActive(true);
}

void Banner::Destroy() {
  if (state_ == State::Destroyed) return;
  // Set first, so that a repeated Destroy returns at once.
  state_ = State::Destroyed;
  if (engine::Object* v = view_.Get()) v->GetEngine().Destroy(v);
  view_.Reset();
  // Stays last: the network may hold the final reference to this banner, so no member may be
  // touched after the release.
  AdNetwork::Current().ReleaseBanner(this);
}

} // namespace ads
