#pragma once
// A banner view: a strip (or rectangle) of ad anchored to a screen position. Created with its
// unit, size and anchor; shown by the network as soon as it has loaded (unless hidden); hidden
// and shown again; destroyed. The network keeps every created banner until it is destroyed, as
// a native view stays on screen whoever still holds it.

#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/BannerAnchor.h"
#include "platform/ads/BannerSize.h"
#include "platform/ads/LoadRequest.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class Object;
}

namespace ads {

class Banner : public std::enable_shared_from_this<Banner> {
public:
  enum class State { Created, Loading, Loaded, Failed, Destroyed };

  static std::shared_ptr<Banner> Create(std::string unitId, BannerSize size, BannerAnchor anchor);
  Banner(std::string unitId, BannerSize size, BannerAnchor anchor);
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  engine::Event<> loaded;
  engine::Event<const AdError&> failedToLoad;

  // Asks for an ad; when one arrives, the view shows it (at the start of a later frame).
  void Load(const std::optional<LoadRequest>& request);
  void Hide();
  void Show();
  void Destroy();

  State GetState() const { return state_; }
  bool IsHidden() const { return hidden_; }
  // Loaded, not hidden, not destroyed: on screen.
  bool IsVisible() const;
  const std::string& UnitId() const { return unitId_; }
  const BannerSize& Size() const { return size_; }
  BannerAnchor Anchor() const { return anchor_; }
  // The view's scene object once loaded (kept across scene loads), or null.
  engine::Object* View() const { return view_.Get(); }

private:
  void Loaded(bool testAd);
  void BuildView(bool testAd);

  std::string unitId_;
  BannerSize size_;
  BannerAnchor anchor_;
  State state_ = State::Created;
  bool hidden_ = false;
  int loadSerial_ = 0; // a newer load supersedes an older one still on its way
  engine::Ref<engine::Object> view_;
};

} // namespace ads
