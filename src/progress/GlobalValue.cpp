/*
 * Gives typed access to the stored progress and settings by passing each call on under its key
 * from the header. Coins go to the currency store, the rest to the preferences, and nothing is
 * kept between calls. Each getter supplies the value that stands in while its key is unset.
 * Setters store what they are given without a range check, so limits are up to the caller.
 */
#include "progress/GlobalValue.h"

#include <variant>

#include "platform/currency/CurrencyStore.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"

namespace progress {

using engine::Prefs;

int GlobalValue::PrivacyPoilcy() { return Prefs::GetInt(policy, 0); }
void GlobalValue::SetPrivacyPoilcy(int value) { Prefs::SetInt(policy, value); }

int GlobalValue::TotalCoins() { return currency::CurrencyStore::Get(Coins); }
// Overwrites the whole balance, so a total worked out from an earlier read would lose coins added
// since. To pay coins, PlayerData::AddCurrency lets the store do the addition.
void GlobalValue::SetTotalCoins(int value) { currency::CurrencyStore::Set(Coins, value); }

int GlobalValue::TotalGems() { return Prefs::GetInt(Gems, 0); }
void GlobalValue::SetTotalGems(int value) { Prefs::SetInt(Gems, value); }

float GlobalValue::TotalDistance() { return Prefs::GetFloat(Dist, 0.0f); }
void GlobalValue::SetTotalDistance(float value) { Prefs::SetFloat(Dist, value); }

int GlobalValue::SelectedVehicle() { return Prefs::GetInt(Car, 0); }
void GlobalValue::SetSelectedVehicle(int value) { Prefs::SetInt(Car, value); }

int GlobalValue::PlayerAvatar() { return Prefs::GetInt(Avatar, 0); }
void GlobalValue::SetPlayerAvatar(int value) { Prefs::SetInt(Avatar, value); }

std::string GlobalValue::PlayerName() { return Prefs::GetString(Name, "Driver"); }
void GlobalValue::SetPlayerName(const std::string& value) { Prefs::SetString(Name, value); }

int GlobalValue::PlayerAge() {
  // Draw only when no age is stored, so a stored age leaves the game's random sequence alone.
  const auto stored = Prefs::Store().Get(Age);
  // A value stored under this key with another type counts as no age, so std::get cannot throw
  // here.
  if (stored && std::holds_alternative<int>(*stored)) return std::get<int>(*stored);
  // The upper bound is exclusive, so 27 is the highest age drawn. The draw is not written back.
  return engine::Random::Range(18, 28);
}
void GlobalValue::SetPlayerAge(int value) { Prefs::SetInt(Age, value); }

int GlobalValue::TaxiLevel() { return Prefs::GetInt(Taxi, 0); }
void GlobalValue::SetTaxiLevel(int value) { Prefs::SetInt(Taxi, value); }

int GlobalValue::ParkingLevel() { return Prefs::GetInt(Parking, 0); }
void GlobalValue::SetParkingLevel(int value) { Prefs::SetInt(Parking, value); }

// Returns the bare number; a caller that casts it to Mode must allow for a stored number outside 0
// to 2.
int GlobalValue::ModeSelected() { return Prefs::GetInt(Mode, 0); }
void GlobalValue::SetModeSelected(int value) { Prefs::SetInt(Mode, value); }

float GlobalValue::GlobalVolume() { return Prefs::GetFloat(globalVol, 1.0f); }
void GlobalValue::SetGlobalVolume(float value) { Prefs::SetFloat(globalVol, value); }

float GlobalValue::GlobalMusicVolume() { return Prefs::GetFloat(musicVol, 1.0f); }
void GlobalValue::SetGlobalMusicVolume(float value) { Prefs::SetFloat(musicVol, value); }

float GlobalValue::GlobalSoundVolume() { return Prefs::GetFloat(soundVol, 1.0f); }
void GlobalValue::SetGlobalSoundVolume(float value) { Prefs::SetFloat(soundVol, value); }

} // namespace progress
