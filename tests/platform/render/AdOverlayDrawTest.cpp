// A rewarded ad in the client: once shown it covers the picture as a full-screen overlay, and it
// pays only when watched to the end; closing it early pays nothing.

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "RenderFixture.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/device/LocalConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace render {
namespace {

constexpr glm::vec4 kRed{1, 0, 0, 1};

class AdOverlayDrawTest : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    const auto dir = headless_->data().path();
    device::LocalConfig::SetDataFolder(dir);
    std::ofstream(dir / "DeviceProfile.json") << R"({"systemMemoryMB": 4096, "reachability": "ViaLocalArea"})";
    std::ofstream(dir / "AdNetwork.json")
        << R"({"initSeconds": 0.1, "interstitial": {"latencySeconds": 0.2}, "rewarded": {"latencySeconds": 0.2, "durationSeconds": 2}})";
    // The game under the ad: a red screen.
    ui::Image* back = Engine().CreateObject("pnlGame")->AddComponent<ui::Image>();
    back->color = kRed;
    ads::AdNetwork& network = ads::AdNetwork::Current();
    network.SetRaiseEventsOnMainThread(true);
    network.Initialize(nullptr);
    for (int i = 0; i < 600 && !network.Initialized(); ++i) headless_->Step();
    ASSERT_TRUE(network.Initialized());
    bool loaded = false;
    ads::RewardedVideo::Load("unit/rewarded", ads::LoadRequest{},
                             [this, &loaded](std::shared_ptr<ads::RewardedVideo> ad, std::optional<ads::AdError>) {
                               ad_ = std::move(ad);
                               loaded = true;
                             });
    for (int i = 0; i < 600 && !loaded; ++i) headless_->Step();
    ASSERT_TRUE(ad_ && ad_->CanShow());
  }
  void TearDown() override {
    device::LocalConfig::SetDataFolder({});
    RenderFixture::TearDown();
  }

  // Shows the rewarded ad and steps until its overlay is up.
  void ShowAd() {
    ad_->Show([this](const ads::Reward&) { ++rewards_; });
    for (int i = 0; i < 60 && !ads::AdOverlay::Showing(); ++i) headless_->Step();
    ASSERT_NE(ads::AdOverlay::Showing(), nullptr);
  }

  std::shared_ptr<ads::RewardedVideo> ad_;
  int rewards_ = 0;
};

TEST_F(AdOverlayDrawTest, RewardedAdCoversTheGameAndPaysOnlyWhenWatchedToTheEnd) {
  EXPECT_THAT(Color(Frame(), {kWidth / 2, kHeight / 2}), NearColor(kRed, 0.02f));
  ShowAd();
  const Bitmap& shown = Frame();
  if (const char* shot = std::getenv("CITYDRIVE_AD_SHOT")) shown.WritePng(shot); // to look at it
  const glm::vec4 covered = Color(shown, {kWidth / 2, kHeight / 2});
  EXPECT_GT(glm::length(glm::vec3(covered - kRed)), 0.3f) << "the overlay hides the game";
  EXPECT_EQ(rewards_, 0);
  for (int i = 0; i < 240 && ads::AdOverlay::Showing(); ++i) headless_->Step();
  EXPECT_EQ(ads::AdOverlay::Showing(), nullptr);
  for (int i = 0; i < 5; ++i) headless_->Step(); // the reward arrives in a later frame
  EXPECT_EQ(rewards_, 1);
  EXPECT_THAT(Color(Frame(), {kWidth / 2, kHeight / 2}), NearColor(kRed, 0.02f));
}

TEST_F(AdOverlayDrawTest, ClosingTheAdEarlyPaysNothing) {
  ShowAd();
  ads::AdOverlay* overlay = ads::AdOverlay::Showing();
  ASSERT_TRUE(overlay->btnClose);
  EXPECT_TRUE(overlay->btnClose->Click());
  for (int i = 0; i < 240; ++i) headless_->Step();
  EXPECT_EQ(ads::AdOverlay::Showing(), nullptr);
  EXPECT_EQ(rewards_, 0);
}

} // namespace
} // namespace render
