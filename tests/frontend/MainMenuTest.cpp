// The main menu in the game's own menu scene, on a headless engine: what a first and a later
// visit show, the control styles, the texts, the profile, the sliders and the video reward
// through the local ad network.

#include <gtest/gtest.h>

#include <string>

#include "frontend/MainMenu.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/VehicleSettings.h"
#include "progress/GlobalValue.h"
#include "services/AdsFixture.h"

namespace {

using progress::GlobalValue;

class MainMenuTest : public AdsFixture {
protected:
  MainMenu* menu = nullptr;

  // The vehicle settings are shared by all tests, so they are reset on both sides of each test to
  // keep a chosen control style from leaking into the next.
  void SetUp() override { vehicle::VehicleSettings::Reset(); }
  void TearDown() override { vehicle::VehicleSettings::Reset(); }

  // A failed ASSERT leaves just this helper, not the test that called it. The scene order must be
  // loaded first, as Play uses it to find the scene after the menu. Each call loads the menu again
  // and points menu at the new controller.
  void Open() {
    ASSERT_TRUE(h->Scenes().LoadOrderAsset());
    ASSERT_TRUE(h->Scenes().Load("MainMenu"));
    h.Step();
    menu = h->FindComponent<MainMenu>();
    ASSERT_NE(menu, nullptr);
  }
  // An object that does not exist counts as not shown.
  bool Shown(const char* name) {
    engine::Object* o = h->FindByPath(name);
    return o && o->ActiveInHierarchy();
  }
  void Tap(const std::string& name) {
    engine::Object* o = h->Find(name);
    ASSERT_NE(o, nullptr) << name;
    const glm::vec2 at = o->GetComponent<ui::Widget>()->ScreenRect().Center();
    // Checks that the object itself would receive the tap. A button lying under an open panel
    // fails here instead of passing the tap on to whatever covers it.
    ASSERT_EQ(ui::UiInput::Of(h.engine()).ReceiverAt(at), o) << name << " is covered";
    ui::UiInput::Of(h.engine()).Tap(at);
    h.Step();
  }
};

TEST_F(MainMenuTest, FirstVisitOpensTheProfileOnceWithDefaults) {
  struct Case {
    int firstLaunchProfile;
    bool opens;
  };
  // Both cases share one store, so the second visit finds the values the first one wrote. Just the
  // launch flag is set anew for each.
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.firstLaunchProfile);
    engine::Prefs::SetInt(progress::GlobalValue::FirstLaunchProfile, c.firstLaunchProfile);
    Open();
    EXPECT_EQ(menu->inputName->GetText(), "Driver");
    const int age = std::stoi(menu->inputAge->GetText());
    // The default age is not a fixed number, so the test checks its range, 18 to 27 inclusive.
    EXPECT_GE(age, 18);
    EXPECT_LE(age, 27);
    EXPECT_EQ(engine::Prefs::GetInt(GlobalValue::Avatar, -1), 0); // written back
    EXPECT_EQ(menu->sliderGlobalVol->Value(), 1.0f);
    EXPECT_EQ(menu->imgCtrls[0]->color, menu->clrSelected);
    EXPECT_EQ(menu->imgCtrls[1]->color, menu->clrNormal);
    EXPECT_EQ(menu->txtTotalCoins->text, "0");
    EXPECT_EQ(menu->txtTotalDist->text, "0.00 KM");
    EXPECT_FALSE(Shown("userProfile"));
    // The profile opens after a delay of about a second: still hidden after 0.9 s, shown after 1.1
    // s.
    h.RunFor(0.9);
    EXPECT_FALSE(Shown("userProfile"));
    h.RunFor(0.2);
    EXPECT_EQ(Shown("userProfile"), c.opens);
    // The flag is 1 after either case, which is what keeps the profile from opening by itself on
    // later visits.
    EXPECT_EQ(engine::Prefs::GetInt(progress::GlobalValue::FirstLaunchProfile), 1);
  }
}

TEST_F(MainMenuTest, ControlStylesAreStoredHighlightedAndRemembered) {
  struct Case {
    const char* button;
    int stored;
    vehicle::MobileInputStyle style;
  };
  Open();
  // Waits until the first-visit profile has opened, so that it can be closed. Left alone, it would
  // come up during the taps that follow.
  h.RunFor(1.2);
  Tap("btnCloseProfile");
  Tap("btnSettings");
  // Begins with Tilt because Buttons is the style after a reset; this way each tap has to change
  // the style left by the step before.
  for (const Case c : {Case{"imgCtrls2", 2, vehicle::MobileInputStyle::Tilt},
                       Case{"imgCtrls1", 1, vehicle::MobileInputStyle::SteeringWheel},
                       Case{"imgCtrls0", 0, vehicle::MobileInputStyle::Buttons}}) {
    SCOPED_TRACE(c.button);
    Tap(c.button);
    EXPECT_EQ(engine::Prefs::GetInt(progress::GlobalValue::SelectedControls), c.stored);
    EXPECT_EQ(vehicle::VehicleSettings::GetMobileInputStyle(), c.style);
    // Checks all three pictures, so the previous choice must also have lost its highlight.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(menu->imgCtrls[static_cast<std::size_t>(i)]->color, i == c.stored ? menu->clrSelected : menu->clrNormal);
  }
  // The next visit highlights the stored choice, and only highlights it.
  engine::Prefs::SetInt(progress::GlobalValue::SelectedControls, 2);
  vehicle::VehicleSettings::Reset();
  Open();
  EXPECT_EQ(menu->imgCtrls[2]->color, menu->clrSelected);
  // The stored 2 stands for Tilt, yet the style stays at Buttons, its value after the reset.
  // Opening the menu colours the picture without applying the style.
  EXPECT_EQ(vehicle::VehicleSettings::GetMobileInputStyle(), vehicle::MobileInputStyle::Buttons);
}

TEST_F(MainMenuTest, DistanceAndAgeTexts) {
  EXPECT_EQ(MainMenu::DistanceText(12.5f), "12.50 KM");
  EXPECT_EQ(MainMenu::DistanceText(0.0f), "0.00 KM");
  // Rounded to two decimals, not cut off: 1234.567 becomes 1234.57. There is no separator for the
  // thousands.
  EXPECT_EQ(MainMenu::DistanceText(1234.567f), "1234.57 KM");
  Open();
  struct Case {
    const char* typed;
    int stored;
  };
  GlobalValue::SetPlayerAge(30);
  // Text that is not wholly a number is refused, including one with a leading space or a trailing
  // letter, and so is a number too large for an int. The refused ones come first, so each must
  // leave the 30 set above.
  for (const Case c : {Case{"abc", 30}, Case{"", 30}, Case{"3x", 30}, Case{" 40", 30}, Case{"99999999999", 30},
                       Case{"41", 41}, Case{"19", 19}}) {
    SCOPED_TRACE(c.typed);
    menu->SetPlayerAge(c.typed);
    EXPECT_EQ(GlobalValue::PlayerAge(), c.stored);
  }
  // Typed into the field and ended with Enter, as a player does.
  menu->ShowUserProfile();
  // Empties the field without reporting a change, so the name stored at the end is just what is
  // typed next.
  menu->inputName->SetTextWithoutNotify("");
  menu->inputName->Focus();
  ui::UiInput::Of(h.engine()).TypeText("Alex");
  ui::UiInput::Of(h.engine()).Submit();
  h.Step();
  EXPECT_EQ(GlobalValue::PlayerName(), "Alex");
}

TEST_F(MainMenuTest, SlidersStartAtTheStoredVolumesAndStoreChanges) {
  engine::Prefs::SetInt("FirstRun", 1); // not the first run: the sound table seeds nothing
  GlobalValue::SetGlobalVolume(0.9f);
  GlobalValue::SetGlobalMusicVolume(0.4f);
  GlobalValue::SetGlobalSoundVolume(0.6f);
  Open();
  EXPECT_FLOAT_EQ(menu->sliderGlobalVol->Value(), 0.9f);
  EXPECT_FLOAT_EQ(menu->sliderMusicVol->Value(), 0.4f);
  EXPECT_FLOAT_EQ(menu->sliderSoundVol->Value(), 0.6f);
  menu->sliderSoundVol->SetValue(0.25f);
  EXPECT_FLOAT_EQ(GlobalValue::GlobalSoundVolume(), 0.25f);
  // Moving the sound slider must not touch the music volume, which keeps the 0.4 set at the start.
  EXPECT_FLOAT_EQ(GlobalValue::GlobalMusicVolume(), 0.4f);
}

TEST_F(MainMenuTest, PlayStoresTheModeAndGoesToTheSceneAfterTheMenu) {
  Open();
  Tap("btnPlayParking");
  // The mode is stored before the scene changes, so it can still be read once the menu is gone.
  EXPECT_EQ(GlobalValue::ModeSelected(), 2);
  EXPECT_EQ(h->ActiveScene()->Name(), "Loading");
}

TEST_F(MainMenuTest, AvatarButtonsShowTheirPictureAndAreStored) {
  GlobalValue::SetPlayerAvatar(3);
  Open();
  EXPECT_EQ(menu->imgAvatar->sprite, "avatar3");
  menu->ShowUserProfile();
  Tap("btnAvatars5");
  EXPECT_EQ(menu->imgAvatar->sprite, "avatar5");
  EXPECT_EQ(GlobalValue::PlayerAvatar(), 5);
  // A stored number outside the list shows nothing new and breaks nothing.
  GlobalValue::SetPlayerAvatar(42);
  Open();
  // The number is kept as it was, not clamped or reset to a valid avatar.
  EXPECT_EQ(GlobalValue::PlayerAvatar(), 42);
}

TEST_F(MainMenuTest, AWatchedVideoPaysAThousandAndNoVideoShowsThePanel) {
  AdsManager* ads = MakeManager();
  // The panel rides on the ads manager's object, which is kept across scene loads.
  engine::Object* panel = h->CreateObject("AdloadError");
  panel->GetTransform().SetParent(&ads->GetObject().GetTransform(), false);
  panel->SetActive(false);
  ads->AdloadError = panel;
  // Must come before Open, whose scene load would otherwise remove the manager and the panel under
  // it.
  ads->GetObject().KeepAcrossScenes();
  Open();
  // The tap shows a video only when one has finished loading, so the test waits for that first.
  ASSERT_TRUE(Ready(ads));
  Tap("btnWatchVideo");
  ASSERT_NE(ads::AdOverlay::Showing(), nullptr);
  // Opening the video pays nothing; the coins come after it has closed.
  EXPECT_EQ(GlobalValue::TotalCoins(), 0);
  ASSERT_TRUE(StepUntil([] { return ads::AdOverlay::Showing() == nullptr; }, 6.0));
  // Gives the reward two frames after the overlay has gone to reach the coins and the text.
  h.Step(2);
  EXPECT_EQ(GlobalValue::TotalCoins(), 1000);
  EXPECT_EQ(menu->txtTotalCoins->text, "1000");
  // The next one is not loaded yet: the panel, and nothing paid.
  menu->WatchVideo();
  // The reference still holds after the menu was loaded, because the panel is a child of the kept
  // object.
  ASSERT_TRUE(ads->AdloadError);
  EXPECT_TRUE(ads->AdloadError->ActiveSelf());
  EXPECT_EQ(GlobalValue::TotalCoins(), 1000);
}

} // namespace
