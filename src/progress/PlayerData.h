#pragma once
// The coin balance as a static cache with the operations that pay and charge coins. The
// currency store stays the authority: payments and charges are additions the store makes to
// what it holds (never a balance written back), so PlayerData and GlobalValue::TotalCoins may
// be mixed, and coins changed elsewhere meanwhile are kept.

#include <string>

namespace progress {

class PlayerData {
public:
  // What ClearData leaves; nothing assigns it.
  static inline int startingCurrency = 0;
  // The cached balance; meaningful only after GetCurrency, AddCurrency or LoadCurrency.
  static inline int currency = 0;

  // Reads the balance into `currency` and returns it.
  static int GetCurrency();
  // Adds `amount` to the stored balance; `currency` becomes the new balance.
  static void AddCurrency(int amount);
  // When the cached balance is at least 1 (not re-read), subtracts `amount` from it and from
  // the stored balance (it does not check that the balance covers the amount; the store keeps
  // 0 for a result below zero). Otherwise changes nothing.
  static void DeductCurrency(int amount);
  // Writes `currency` to the balance.
  static void SaveCurrency();
  // Reads the balance into `currency` and logs "load currency".
  static void LoadCurrency();
  // Resets the balance to startingCurrency and logs "Player data has been reset.".
  static void ClearData();
  // Stores 1 under `name` (a vehicle's or part's ownership flag).
  static void Unlock(const std::string& name);
};

} // namespace progress
