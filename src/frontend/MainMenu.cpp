/*
 * Connects the menu's widgets to the stored player data. At start it paints the stored values into
 * the widgets and only then attaches listeners, so that filling in a field is not taken for a
 * player's edit. After that, each edit goes through a setter that writes to the store, and the
 * volume setters also apply the value through the sound manager. Listeners and delayed calls hold
 * a checked reference to the menu, because they may run after the player has left it. Widgets are
 * optional throughout, and a missing one is skipped.
 */
#include "frontend/MainMenu.h"

#include <charconv>
#include <cstdio>

#include "audio/SoundManager.h"
#include "platform/device/Application.h"
#include "platform/device/Browser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleSettings.h"
#include "progress/GlobalValue.h"
#include "progress/PlayerData.h"
#include "services/AdsManager.h"

using progress::GlobalValue;

void MainMenu::OnStarted() {
  SetControlGreenButton(engine::Prefs::GetInt(progress::GlobalValue::SelectedControls, 0));
  UpdateValues();
  InitProfile();
  InitVolumes();
}

void MainMenu::InitProfile() {
  if (inputName) inputName->SetTextWithoutNotify(GlobalValue::PlayerName());
  if (inputAge) {
    const int age = GlobalValue::PlayerAge();
    // An age of zero or less counts as not given and leaves the field blank instead of showing a
    // number.
    inputAge->SetTextWithoutNotify(age > 0 ? std::to_string(age) : std::string());
  }
  // Uses the same path as a click on an avatar, so it also writes the same index back to the
  // store.
  SetPlayerAvatar(GlobalValue::PlayerAvatar());
  engine::Ref<MainMenu> self = this;
  // The index is captured by value, so each button keeps its own number after the loop has moved
  // on.
  for (std::size_t i = 0; i < btnAvatars.size(); ++i)
    if (ui::Button* b = btnAvatars[i].Get())
      b->onClick.AddListener([self, i] {
        if (MainMenu* m = self.Get()) m->SetPlayerAvatar(static_cast<int>(i));
      });
  if (inputName)
    inputName->onEndEdit.AddListener([self](std::string name) {
      if (MainMenu* m = self.Get()) m->SetPlayerName(std::move(name));
    });
  if (inputAge)
    inputAge->onEndEdit.AddListener([self](std::string age) {
      if (MainMenu* m = self.Get()) m->SetPlayerAge(std::move(age));
    });
  // The first visit opens the profile by itself, once per installation.
  if (engine::Prefs::GetInt(progress::GlobalValue::FirstLaunchProfile, 0) == 0)
    Invoke([self] {
      // The mark that stops this from repeating is set by ShowUserProfile, not here. If the player
      // leaves the menu before the second is up, the mark stays unset and the next visit tries
      // again.
      if (MainMenu* m = self.Get()) m->ShowUserProfile();
    }, 1.0);
}

void MainMenu::InitVolumes() {
  // Ties a slider to its stored value and its handler, so the same two loops can serve all three
  // volumes.
  struct Binding {
    engine::Ref<ui::Slider>& slider;
    float value;
    void (MainMenu::*handler)(float);
  };
  Binding bindings[] = {
      {sliderGlobalVol, GlobalValue::GlobalVolume(), &MainMenu::GlobalVolumeChanged},
      {sliderMusicVol, GlobalValue::GlobalMusicVolume(), &MainMenu::GlobalMusicVolumeChanged},
      {sliderSoundVol, GlobalValue::GlobalSoundVolume(), &MainMenu::GlobalSoundVolumeChanged},
  };
  // Set first, listen after: showing the stored values reports no change.
  for (Binding& b : bindings)
    if (b.slider) b.slider->SetValueWithoutNotify(b.value);
  // The listeners copy the handler out of the binding, because the local array is gone by the time
  // a slider moves.
  engine::Ref<MainMenu> self = this;
  for (Binding& b : bindings)
    if (b.slider)
      b.slider->onValueChanged.AddListener([self, h = b.handler](float v) {
        if (MainMenu* m = self.Get()) (m->*h)(v);
      });
}

void MainMenu::PlayLevel(int mode) {
  // Stored before the load, so the mode is already in place when the next scene starts.
  GlobalValue::SetModeSelected(mode);
  const engine::Scene* scene = GetObject().GetScene();
  // Without a scene the index is -1, which the next test rejects; otherwise own + 1 would be 0 and
  // the first scene would load.
  const int own = scene ? scene->OrderIndex() : -1;
  // With the menu at position 1, position 2 must have a name; when the menu is last in the order
  // there is none, and the player stays here.
  if (own < 0 || !GetEngine().Scenes().NameAt(own + 1)) {
    engine::Log::Error("MainMenu: no scene follows the menu in the scene order");
    return;
  }
  GetEngine().Scenes().Load(own + 1);
}

// One number serves as the control style, the stored setting and the index into `imgCtrls`, so the
// order of the images and of the style enum must stay in step with the numbers passed by the three
// methods below.
void MainMenu::SetControls(int style) {
  vehicle::VehicleSettings::SetMobileInputStyle(static_cast<vehicle::MobileInputStyle>(style));
  selectedControls = style;
  engine::Prefs::SetInt(progress::GlobalValue::SelectedControls, style);
  SetControlGreenButton(style);
}

void MainMenu::Buttons() { SetControls(0); }
void MainMenu::Stearing() { SetControls(1); }
void MainMenu::Tilt() { SetControls(2); }

// The sound manager only makes the change audible; the second call is what keeps it for the next
// launch.
void MainMenu::GlobalVolumeChanged(float val) {
  SoundManager::Ins()->GlobalVolumeChanged(val);
  GlobalValue::SetGlobalVolume(val);
}

void MainMenu::GlobalMusicVolumeChanged(float val) {
  SoundManager::Ins()->GlobalMusicVolumeChanged(val);
  GlobalValue::SetGlobalMusicVolume(val);
}

void MainMenu::GlobalSoundVolumeChanged(float val) {
  SoundManager::Ins()->GlobalSoundVolumeChanged(val);
  GlobalValue::SetGlobalSoundVolume(val);
}

void MainMenu::WatchVideo() {
  AdsManager* ads = AdsManager::Ins();
  if (ads->IsRewardAdLoaded()) {
    engine::Ref<MainMenu> self = this;
    // Either branch pays the reward once; only the one with a live menu can refresh the coin text
    // as well.
    ads->ShowRewardAd([self] {
      if (MainMenu* m = self.Get()) m->OnRewardedVideoCompleted();
      else progress::PlayerData::AddCurrency(kVideoReward); // earned after the menu was left
    });
    return;
  }
  if (engine::Object* panel = ads->AdloadError.Get()) panel->SetActive(true);
}

// The text is refreshed after paying, so a balance of 2500 shows as 3500 at once.
void MainMenu::OnRewardedVideoCompleted() {
  progress::PlayerData::AddCurrency(kVideoReward);
  UpdateValues();
}

void MainMenu::ShowUserProfile() {
  if (userProfile) userProfile->SetActive(true);
  // Marks the first visit as done however the profile was opened, including by a button.
  engine::Prefs::SetInt(progress::GlobalValue::FirstLaunchProfile, 1);
}

void MainMenu::SetPlayerName(std::string pName) { GlobalValue::SetPlayerName(pName); }

bool MainMenu::ParseAge(const std::string& text, int& age) {
  if (text.empty()) return false;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Conversion stops at the first character that is not part of the number, so "12a" is rejected
  // for not reaching the end. " 12" and "+12" fail at once, an overflowing number sets the error
  // code, and "-5" is accepted. `age` is written only on success.
  if (ec != std::errc() || ptr != end) return false;
  age = value;
  return true;
}

void MainMenu::SetPlayerAge(std::string age) {
  int value = 0;
  if (ParseAge(age, value)) GlobalValue::SetPlayerAge(value);
}

void MainMenu::SetPlayerAvatar(int index) {
  // The sign is tested before the index is converted to an unsigned type, where -1 would become a
  // huge number.
  if (index >= 0 && index < static_cast<int>(btnAvatars.size()) && btnAvatars[static_cast<std::size_t>(index)] &&
      imgAvatar) {
    ui::Button& button = *btnAvatars[static_cast<std::size_t>(index)];
    // The button's graphic may be of another kind or absent; the cast then gives null and the
    // shown avatar stays as it was.
    if (const auto* picture = dynamic_cast<const ui::Image*>(button.Graphic())) {
      imgAvatar->sprite = picture->sprite;
      imgAvatar->color = picture->color;
    }
  }
  // Runs whether or not a picture was copied, so the choice is stored even when the menu has no
  // avatar image.
  GlobalValue::SetPlayerAvatar(index);
}

void MainMenu::SetControlGreenButton(int t) {
  // Every image is reset first, so at most one remains highlighted whichever style was selected
  // before.
  for (auto& img : imgCtrls)
    if (img) img->color = clrNormal;
  // A stored style without an image (a value from a newer build) highlights none.
  if (t >= 0 && t < static_cast<int>(imgCtrls.size()) && imgCtrls[static_cast<std::size_t>(t)])
    imgCtrls[static_cast<std::size_t>(t)]->color = clrSelected;
}

std::string MainMenu::DistanceText(float km) {
  // Large enough for any finite float: the biggest has 39 digits before the point, and with ".00",
  // " KM", a sign and the terminator that makes 47 characters.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f KM", static_cast<double>(km));
  return buf;
}

// Reads both values from the store each time, so callers that have just changed the balance need
// not pass it in.
void MainMenu::UpdateValues() {
  if (txtTotalCoins) txtTotalCoins->text = std::to_string(GlobalValue::TotalCoins());
  if (txtTotalDist) txtTotalDist->text = DistanceText(GlobalValue::TotalDistance());
}

void MainMenu::OpenURL(std::string URL) { device::Browser::Open(URL); }

void MainMenu::ExitNow() { device::Application::Quit(); }

void MainMenu::Describe(engine::TypeBuilder<MainMenu>& t) {
  t.Field("clrNormal", &MainMenu::clrNormal)
      .Field("clrSelected", &MainMenu::clrSelected)
      .Field("imgCtrls", &MainMenu::imgCtrls)
      .Field("txtTotalCoins", &MainMenu::txtTotalCoins)
      .Field("txtTotalDist", &MainMenu::txtTotalDist)
      .Field("sliderGlobalVol", &MainMenu::sliderGlobalVol)
      .Field("sliderMusicVol", &MainMenu::sliderMusicVol)
      .Field("sliderSoundVol", &MainMenu::sliderSoundVol)
      .Field("selectedControls", &MainMenu::selectedControls)
      .Field("userProfile", &MainMenu::userProfile)
      .Field("imgAvatar", &MainMenu::imgAvatar)
      .Field("inputName", &MainMenu::inputName)
      .Field("inputAge", &MainMenu::inputAge)
      .Field("btnAvatars", &MainMenu::btnAvatars);
  // Names that scene events can call. OnRewardedVideoCompleted is left out, since the ad callback
  // calls it directly.
  t.Method("PlayLevel", &MainMenu::PlayLevel)
      .Method("Buttons", &MainMenu::Buttons)
      .Method("Stearing", &MainMenu::Stearing)
      .Method("Tilt", &MainMenu::Tilt)
      .Method("GlobalVolumeChanged", &MainMenu::GlobalVolumeChanged)
      .Method("GlobalMusicVolumeChanged", &MainMenu::GlobalMusicVolumeChanged)
      .Method("GlobalSoundVolumeChanged", &MainMenu::GlobalSoundVolumeChanged)
      .Method("WatchVideo", &MainMenu::WatchVideo)
      .Method("ShowUserProfile", &MainMenu::ShowUserProfile)
      .Method("SetPlayerName", &MainMenu::SetPlayerName)
      .Method("SetPlayerAge", &MainMenu::SetPlayerAge)
      .Method("SetPlayerAvatar", &MainMenu::SetPlayerAvatar)
      .Method("SetControlGreenButton", &MainMenu::SetControlGreenButton)
      .Method("UpdateValues", &MainMenu::UpdateValues)
      .Method("OpenURL", &MainMenu::OpenURL)
      .Method("ExitNow", &MainMenu::ExitNow);
}
