// The ownership rule every vehicle and part follows, and the catalogs as shipped: loaded once,
// in order, with their models; a missing catalog yields nothing and is looked for again.

#include <gtest/gtest.h>

#include "garage/Item.h"
#include "garage/PaintCatalog.h"
#include "garage/SpoilerCatalog.h"
#include "garage/WheelCatalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "support/HeadlessEngine.h"
#include "support/TempAssets.h"

namespace {

// Each row sets the three inputs of the rule: the stored value, the owned flag and the price.
// CheckOwnership must answer and also store its answer as 0 or 1.
TEST(Item, OwnershipRuleAndItsWriteBack) {
  testsupport::HeadlessEngine run;
  struct Case {
    const char* what;
    int stored; // -1: nothing stored
    bool ownedFlag;
    int price;
    bool expected;
  } cases[] = {
      {"never stored", -1, false, 1000, false}, {"stored 0", 0, false, 1000, false},
      {"stored 1", 1, false, 1000, true},       {"stored 2 by someone else", 2, false, 1000, true},
      {"owned from the start", 0, true, 1000, true}, {"free", -1, false, 0, true},
      {"negative price", 0, false, -5, true},
  };
  for (const Case& c : cases) {
    // Clears what the previous row wrote back, or "never stored" would find a value.
    engine::Prefs::DeleteAll();
    Item item;
    item.PrefKey = "Thing";
    item.owned = c.ownedFlag;
    item._price = c.price;
    if (c.stored >= 0) engine::Prefs::SetInt("Thing", c.stored);
    EXPECT_EQ(item.CheckOwnership(), c.expected) << c.what;
    ASSERT_TRUE(engine::Prefs::HasKey("Thing")) << c.what;
    // A stored 2 comes back as 1, and a free item that was never stored becomes 1 as well. The
    // default of -1 cannot be mistaken for either answer.
    EXPECT_EQ(engine::Prefs::GetInt("Thing", -1), c.expected ? 1 : 0) << c.what;
  }
  // Two items under one key share the flag: unlocking one owns both.
  Item a, b;
  a.PrefKey = b.PrefKey = "Shared";
  a.Unlock();
  EXPECT_TRUE(b.CheckOwnership());
  // No price was set on this item, so this is the default price as text.
  EXPECT_EQ(a.PriceText(), "1000");
}

// Reads the real shipped files, so adding or removing a wheel or spoiler means changing the counts
// here.
TEST(Catalogs, ShippedCatalogsHoldTheGaragesParts) {
  testsupport::HeadlessEngine run;
  WheelCatalog* wheels = WheelCatalog::Instance();
  SpoilerCatalog* spoilers = SpoilerCatalog::Instance();
  ASSERT_NE(wheels, nullptr);
  ASSERT_NE(spoilers, nullptr);
  EXPECT_EQ(WheelCatalog::Instance(), wheels); // one instance
  ASSERT_EQ(wheels->wheels.size(), 8u);
  ASSERT_EQ(spoilers->spoilers.size(), 6u);
  // An entry whose model failed to load has an empty reference; the key names it in the message.
  for (const auto& w : wheels->wheels) EXPECT_TRUE(w.wheel) << w.PrefKey;
  for (const auto& s : spoilers->spoilers) EXPECT_TRUE(s.spoiler) << s.PrefKey;
  EXPECT_TRUE(wheels->wheels[0].CheckOwnership()) << "the own wheels are always owned";
  EXPECT_TRUE(spoilers->spoilers[0].CheckOwnership()) << "the default spoiler is always owned";
  for (const char* path : {"Customization/BodyPaint", "Customization/SportPaint"}) {
    PaintCatalog* palette = PaintCatalog::Find(path);
    ASSERT_NE(palette, nullptr) << path;
    EXPECT_GE(palette->colors.size(), 10u) << path;
    int free = 0, priced = 0;
    // Both branches are int variables, so the conditional yields the variable itself and the
    // increment lands on the chosen counter. A palette needs at least one free colour and one with
    // a price.
    for (const auto& c : palette->colors) (c._price <= 0 ? free : priced)++;
    EXPECT_GT(free, 0) << path;
    EXPECT_GT(priced, 0) << path;
  }
  // The catalogs and their models outlive a scene load.
  run->Scenes().Load("Boot");
  // Gives the scene load time to complete before the old pointers are tried.
  run.Step(2);
  EXPECT_EQ(WheelCatalog::Instance(), wheels);
  // A model destroyed along with the old scene would make this reference false while the catalog
  // pointer still looked the same.
  EXPECT_TRUE(wheels->wheels[3].wheel);
}

// Starts with no catalogs, then adds files one at a time, to show that a failed lookup is not
// remembered.
TEST(Catalogs, AMissingCatalogYieldsNothingAndIsLookedForAgain) {
  testsupport::HeadlessEngine run;
  // Catalogs are now looked for in the run's own data folder, which holds none yet.
  testsupport::TempAssets assets(run.data().path());
  EXPECT_EQ(WheelCatalog::Instance(), nullptr);
  EXPECT_EQ(WheelCatalog::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Customization/WheelCatalog"));
  // Something else under the catalog's name is not taken for it.
  assets.Write("Customization/SpoilerCatalog.json",
               R"({"objects": [{"id": 1, "name": "X", "components": [{"type": "WheelCatalog"}]}]})");
  // The file exists under the right name but holds a WheelCatalog, so the component type decides
  // and the result stays null.
  EXPECT_EQ(SpoilerCatalog::Instance(), nullptr);
  assets.Write("Customization/WheelCatalog.json",
               R"({"objects": [{"id": 1, "name": "W", "components": [{"type": "WheelCatalog", "wheels": [{"PrefKey": "W0"}]}]}]})");
  // Two failed calls came before, yet the file written since is found: only a successful lookup is
  // kept.
  WheelCatalog* now = WheelCatalog::Instance();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->wheels.size(), 1u);
}

} // namespace
