/*
 * Checks the static properties of GlobalValue against the storage beneath them. Each test starts
 * on an empty preference folder, so defaults can be read before anything is written. Writes are
 * then checked twice, once by looking for the raw key in Prefs and once by reading back through
 * the property. Coins are the exception, as they go to the currency store, and the age gives a
 * random value for as long as none is stored.
 */
#include "progress/GlobalValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/currency/CurrencyStore.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "support/TempDataFolder.h"

namespace {

using engine::Prefs;
using progress::GlobalValue;

class GlobalValueTest : public ::testing::Test {
protected:
  // Both the currency configuration and the preference store are static, so each test resets them
  // to keep balances and keys of an earlier test out.
  void SetUp() override {
    currency::CurrencyStore::ResetConfig();
    folder.UsePrefs();
  }
  testsupport::TempDataFolder folder;
};

TEST_F(GlobalValueTest, FreshInstallReadsTheDefaults) {
  struct Case {
    const char* what;
    // Returning double lets the integer and float getters share one table; the expected 0 and 1
    // are exact in either type.
    std::function<double()> read;
    double expected;
  };
  const Case cases[] = {
      {"privacy policy not accepted", GlobalValue::PrivacyPoilcy, 0},
      {"coins", GlobalValue::TotalCoins, 0},
      {"pick-ups", GlobalValue::TotalGems, 0},
      {"km driven", GlobalValue::TotalDistance, 0},
      {"vehicle", GlobalValue::SelectedVehicle, 0},
      {"avatar", GlobalValue::PlayerAvatar, 0},
      {"taxi level", GlobalValue::TaxiLevel, 0},
      {"parking level", GlobalValue::ParkingLevel, 0},
      {"mode Free", GlobalValue::ModeSelected, 0},
      {"global volume", GlobalValue::GlobalVolume, 1},
      {"music volume", GlobalValue::GlobalMusicVolume, 1},
      {"sound volume", GlobalValue::GlobalSoundVolume, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
  // The name is text and does not fit the numeric table, so its default is checked apart.
  EXPECT_EQ(GlobalValue::PlayerName(), "Driver");
}

// Each property writes under its exact key (the stored format other runs and tools read) and
// reads back what it wrote.
TEST_F(GlobalValueTest, PropertiesUseTheirExactKeys) {
  struct Case {
    std::string key;
    std::function<void()> write;
    std::function<bool()> readsBack;
  };
  const Case cases[] = {
      {"PrivacyPoilcy", [] { GlobalValue::SetPrivacyPoilcy(1); }, [] { return GlobalValue::PrivacyPoilcy() == 1; }},
      {"TotalPickUps", [] { GlobalValue::SetTotalGems(12); }, [] { return GlobalValue::TotalGems() == 12; }},
      {"DistenceCovered", [] { GlobalValue::SetTotalDistance(3.25f); }, [] { return GlobalValue::TotalDistance() == 3.25f; }},
      {"SelectedCar", [] { GlobalValue::SetSelectedVehicle(2); }, [] { return GlobalValue::SelectedVehicle() == 2; }},
      {"PlayerAvatar", [] { GlobalValue::SetPlayerAvatar(3); }, [] { return GlobalValue::PlayerAvatar() == 3; }},
      {"PlayerName", [] { GlobalValue::SetPlayerName("Ana"); }, [] { return GlobalValue::PlayerName() == "Ana"; }},
      {"PlayerAge", [] { GlobalValue::SetPlayerAge(40); }, [] { return GlobalValue::PlayerAge() == 40; }},
      {"TaxiLevel", [] { GlobalValue::SetTaxiLevel(4); }, [] { return GlobalValue::TaxiLevel() == 4; }},
      {"ParkingLevel", [] { GlobalValue::SetParkingLevel(5); }, [] { return GlobalValue::ParkingLevel() == 5; }},
      {"SelectedMode", [] { GlobalValue::SetModeSelected(2); }, [] { return GlobalValue::ModeSelected() == 2; }},
      {"GlobalVolume", [] { GlobalValue::SetGlobalVolume(0.5f); }, [] { return GlobalValue::GlobalVolume() == 0.5f; }},
      {"GlobalMusicVolume", [] { GlobalValue::SetGlobalMusicVolume(0.25f); }, [] { return GlobalValue::GlobalMusicVolume() == 0.25f; }},
      {"GlobalSoundVolume", [] { GlobalValue::SetGlobalSoundVolume(0.0f); }, [] { return GlobalValue::GlobalSoundVolume() == 0.0f; }},
  };
  for (const Case& c : cases) {
    // The key must be missing just before its own write. This also fails if a setter earlier in
    // the table wrote under this key by mistake.
    EXPECT_FALSE(Prefs::HasKey(c.key)) << c.key;
    c.write();
    EXPECT_TRUE(Prefs::HasKey(c.key)) << c.key;
    // Reading back alone would not reveal a wrong key, as long as getter and setter shared it; the
    // key check above does.
    EXPECT_TRUE(c.readsBack()) << c.key;
  }
  // The coin balance is not a preference but the currency store's "currency".
  GlobalValue::SetTotalCoins(75);
  EXPECT_FALSE(Prefs::HasKey("currency"));
  EXPECT_EQ(currency::CurrencyStore::Get("currency"), 75);
  EXPECT_EQ(GlobalValue::TotalCoins(), 75);
}

TEST_F(GlobalValueTest, UnstoredAgeIsAFreshRandomAgeFrom18To27AtEveryRead) {
  // A fixed seed makes the 500 draws repeatable, so the check that every age turns up does not
  // depend on luck.
  engine::Random::Seed(11);
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    const int age = GlobalValue::PlayerAge();
    ASSERT_GE(age, 18);
    ASSERT_LE(age, 27);
    seen.insert(age);
  }
  // 18 to 27 with both ends included makes ten ages. A bound that is off by one shows up here or
  // in the range checks above.
  EXPECT_EQ(seen.size(), 10u) << "every age from 18 to 27 comes up";
  // If a read stored its draw, every later read would return that same age.
  EXPECT_FALSE(Prefs::HasKey(GlobalValue::Age)) << "reading stores nothing";
}

} // namespace
