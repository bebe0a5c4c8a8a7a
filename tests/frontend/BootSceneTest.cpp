// The game's own boot scene: its panels, its bar and its two buttons, operated through the
// pointer on a 1280 x 720 screen as a player would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/Loader.h"
#include "platform/device/Browser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "support/HeadlessEngine.h"

namespace {

class BootSceneTest : public ::testing::Test {
protected:
  testsupport::HeadlessEngine h;
  std::vector<std::string> opened;
  Loader* loader = nullptr;

  void SetUp() override {
    device::Browser::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    ASSERT_TRUE(h->Scenes().Load("Boot"));
    h.Step();
    loader = h->FindComponent<Loader>();
    ASSERT_NE(loader, nullptr);
  }
  void TearDown() override { device::Browser::SetOpener(nullptr); }

  // Taps the middle of the named button and runs the frame that handles it.
  void Tap(const std::string& name) {
    engine::Object* o = h->Find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_NE(o->GetComponent<ui::Button>(), nullptr) << name;
    const ui::Rect r = o->GetComponent<ui::Image>()->ScreenRect();
    EXPECT_TRUE(ui::UiScreen::BoundsOf(h.engine()).Contains(r.min) && ui::UiScreen::BoundsOf(h.engine()).Contains(r.max))
        << name << " is off the screen";
    ui::UiInput::Of(h.engine()).Tap(r.Center());
    h.Step();
  }
};

TEST_F(BootSceneTest, FirstLaunchShowsTheConsentAndItsButtonsWork) {
  EXPECT_EQ(loader->sceneName, "MainMenu");
  ASSERT_TRUE(loader->privacyPolicy && loader->loading && loader->imgLoadingFill);
  EXPECT_TRUE(loader->privacyPolicy->ActiveInHierarchy());
  EXPECT_FALSE(loader->loading->ActiveInHierarchy());
  EXPECT_EQ(loader->imgLoadingFill->fillMethod, ui::FillMethod::Horizontal);
  // The policy ships with the game: the link shows it in a scrollable panel, and no address is
  // set to open.
  EXPECT_EQ(loader->privacyURL, "");
  Tap("btnPrivacyPolicy");
  EXPECT_TRUE(opened.empty());
  ASSERT_TRUE(loader->privacyPanel && loader->privacyPanel->ActiveInHierarchy());
  auto* policy = h->Find("scrollPrivacy")->GetComponent<ui::ScrollText>();
  ASSERT_NE(policy, nullptr);
  EXPECT_GT(policy->LineCount(), policy->VisibleLines());
  EXPECT_NE(h->Find("txtPrivacy")->GetComponent<ui::Text>()->text.find("privacy policy"), std::string::npos);
  Tap("btnPrivacyDown");
  EXPECT_GT(policy->FirstLine(), 0);
  Tap("btnClosePrivacy");
  EXPECT_FALSE(loader->privacyPanel->ActiveInHierarchy());
  EXPECT_EQ(engine::Prefs::GetInt("PrivacyPoilcy"), 0);

  Tap("btnAccept");
  EXPECT_EQ(engine::Prefs::GetInt("PrivacyPoilcy"), 1);
  EXPECT_FALSE(loader->privacyPolicy->ActiveInHierarchy());
  EXPECT_TRUE(loader->loading->ActiveInHierarchy());
  h.RunFor(1.0);
  EXPECT_NEAR(loader->imgLoadingFill->FillAmount(), 0.1f, 0.01f);
  EXPECT_NE(h->Find("Music"), nullptr);
}

} // namespace
