#include "progress/PlayerData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/currency/CurrencyStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "progress/GlobalValue.h"

namespace progress {
namespace {

// Sums saturate at the int range: a huge reward or charge must not wrap the balance around.
int SaturatedSum(int a, std::int64_t b) {
  const std::int64_t sum = std::int64_t(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int PlayerData::GetCurrency() {
  currency = GlobalValue::TotalCoins();
  return currency;
}

// Both change the balance by an addition the currency store makes in its file, never by
// writing back a balance read earlier: coins paid or spent elsewhere meanwhile are kept.
void PlayerData::AddCurrency(int amount) { currency = currency::CurrencyStore::Add(GlobalValue::Coins, amount); }

void PlayerData::DeductCurrency(int amount) {
  // Only a positive cached balance is charged (not re-read); the store never goes below zero.
  if (currency < 1) return;
  currency = SaturatedSum(currency, -std::int64_t(amount));
  currency::CurrencyStore::Add(GlobalValue::Coins, -std::int64_t(amount));
}

void PlayerData::SaveCurrency() { GlobalValue::SetTotalCoins(currency); }

void PlayerData::LoadCurrency() {
  currency = GlobalValue::TotalCoins();
  engine::Log::Debug("load currency");
}

void PlayerData::ClearData() {
  currency = startingCurrency;
  SaveCurrency();
  engine::Log::Debug("Player data has been reset.");
}

void PlayerData::Unlock(const std::string& name) { engine::Prefs::SetInt(name, 1); }

} // namespace progress
