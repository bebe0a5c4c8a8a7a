#pragma once
// The global keys of the player's progress and settings, and one typed accessor per persisted
// value. Every read goes to the preference store (the coin balance: the currency store) at the
// moment of the call and every write goes straight to it; nothing is cached here.

#include <string>

namespace progress {

class GlobalValue {
public:
  // Key names, used as written (the odd spellings are the stored keys).
  static inline const std::string Coins = "currency";  // currency name in the currency store
  static inline const std::string Gems = "TotalPickUps";
  static inline const std::string Dist = "DistenceCovered";
  static inline const std::string Car = "SelectedCar";
  static inline const std::string Avatar = "PlayerAvatar";
  static inline const std::string Name = "PlayerName";
  static inline const std::string Age = "PlayerAge";
  static inline const std::string Taxi = "TaxiLevel";
  static inline const std::string Parking = "ParkingLevel";
  static inline const std::string Mode = "SelectedMode";
  static inline const std::string globalVol = "GlobalVolume";
  static inline const std::string musicVol = "GlobalMusicVolume";
  static inline const std::string soundVol = "GlobalSoundVolume";
  static inline const std::string RewardDay = "DailyRewardDay";  // reserved; nothing uses it
  static inline const std::string policy = "PrivacyPoilcy";
  static inline const std::string SelectedControls = "SelectedControls"; // 0 buttons, 1 wheel, 2 tilt
  static inline const std::string FirstLaunchProfile = "FirstLaunchProfile"; // 1 once the profile was offered
  static inline const std::string FirstRun = "FirstRun"; // 1 once the default volumes are stored
  static inline const std::string BodyColor = "BodyColor"; // colour records (PrefArrays)
  static inline const std::string RingColor = "RingColor";

  // 1 once the privacy policy is accepted; 0 before.
  static int PrivacyPoilcy();
  static void SetPrivacyPoilcy(int value);
  // The coin balance: the amount of the currency Coins in the currency store.
  static int TotalCoins();
  static void SetTotalCoins(int value);
  // Pick-ups collected.
  static int TotalGems();
  static void SetTotalGems(int value);
  // Kilometres driven.
  static float TotalDistance();
  static void SetTotalDistance(float value);
  static int SelectedVehicle();
  static void SetSelectedVehicle(int value);
  static int PlayerAvatar();
  static void SetPlayerAvatar(int value);
  // "Driver" until the player types a name.
  static std::string PlayerName();
  static void SetPlayerName(const std::string& value);
  // Until an age is stored, every read draws a fresh random age from 18 to 27.
  static int PlayerAge();
  static void SetPlayerAge(int value);
  static int TaxiLevel();
  static void SetTaxiLevel(int value);
  static int ParkingLevel();
  static void SetParkingLevel(int value);
  // The play mode as its number (Free = 0, Traffic = 1, Parking = 2).
  static int ModeSelected();
  static void SetModeSelected(int value);
  // Volumes from 0 to 1; 1 until the sound manager's first run stores its defaults.
  static float GlobalVolume();
  static void SetGlobalVolume(float value);
  static float GlobalMusicVolume();
  static void SetGlobalMusicVolume(float value);
  static float GlobalSoundVolume();
  static void SetGlobalSoundVolume(float value);
};

} // namespace progress
