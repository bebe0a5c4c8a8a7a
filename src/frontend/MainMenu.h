#pragma once
// The controller of the main menu scene ("MainMenu"), where the player lands after the boot
// scene and after leaving a game. It shows the coin balance and the distance driven, keeps the
// profile (name, age, avatar), the three volume sliders and the choice of on-screen controls,
// pays 1000 coins for a watched rewarded video, and starts a game in the chosen mode by loading
// the scene that follows the menu in the scene order (the loading screen, then the game).
//
// Every visit rebuilds the texts, the profile and the sliders from the store; on the very first
// visit the profile panel opens by itself one second after the menu is shown.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Button;
class Image;
class InputField;
class Slider;
class Text;
} // namespace ui

class MainMenu : public engine::Component {
public:
  // Coins paid for a rewarded video watched to the end.
  static constexpr int kVideoReward = 1000;

  glm::vec4 clrNormal{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 clrSelected{0.0f, 1.0f, 1.0f, 1.0f};
  // One image per control style, indexed like "SelectedControls" (0 buttons, 1 wheel, 2 tilt).
  std::vector<engine::Ref<ui::Image>> imgCtrls;
  engine::Ref<ui::Text> txtTotalCoins;
  engine::Ref<ui::Text> txtTotalDist;
  engine::Ref<ui::Slider> sliderGlobalVol;
  engine::Ref<ui::Slider> sliderMusicVol;
  engine::Ref<ui::Slider> sliderSoundVol;
  int selectedControls = 0;
  engine::Ref<engine::Object> userProfile;
  engine::Ref<ui::Image> imgAvatar;
  engine::Ref<ui::InputField> inputName;
  engine::Ref<ui::InputField> inputAge;
  // The avatar choices; each button's image is the avatar picture.
  std::vector<engine::Ref<ui::Button>> btnAvatars;

  void OnStarted() override;

  // Stores the mode and loads, at once, the scene after the menu in the scene order.
  void PlayLevel(int mode);
  void Buttons();
  void Stearing();
  void Tilt();
  void GlobalVolumeChanged(float val);
  void GlobalMusicVolumeChanged(float val);
  void GlobalSoundVolumeChanged(float val);
  // A rewarded video for coins, or the ads manager's "no video" panel when none is ready.
  void WatchVideo();
  void OnRewardedVideoCompleted();
  void ShowUserProfile();
  void SetPlayerName(std::string pName);
  // A text that is not a decimal integer leaves the stored age as it is.
  void SetPlayerAge(std::string age);
  void SetPlayerAvatar(int index);
  void SetControlGreenButton(int t);
  // Refreshes the coin and distance texts (the garage and the reward windows call it too).
  void UpdateValues();
  void OpenURL(std::string URL);
  void ExitNow();

  // "12.50 KM": kilometres with two decimals.
  static std::string DistanceText(float km);
  // The age `text` stands for, or nothing when it is not a plain decimal integer that fits.
  static bool ParseAge(const std::string& text, int& age);

  static void Describe(engine::TypeBuilder<MainMenu>& t);

private:
  void SetControls(int style);
  void InitProfile();
  void InitVolumes();
};
