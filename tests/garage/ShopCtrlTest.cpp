// The garage as shipped in the main menu, played through its buttons: buying a vehicle at
// exactly the balance, one coin short and by video; browsing with its pause and the fall-back
// to the last owned vehicle; previewing a part and Reset; buying a part; the tabs.

#include <string>

#include <gtest/gtest.h>

#include "frontend/MainMenu.h"
#include "garage/ShopButton.h"
#include "garage/ShopCtrl.h"
#include "garage/TabButton.h"
#include "garage/TabGroup.h"
#include "garage/VehicleCustomizer.h"
#include "platform/ads/AdOverlay.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "platform/ui/Widget.h"
#include "presentation/CarLights.h"
#include "progress/GlobalValue.h"
#include "services/AdsFixture.h"

namespace {

using progress::GlobalValue;

class Garage : public AdsFixture {
protected:
  ShopCtrl* shop = nullptr;
  AdsManager* ads = nullptr;
  engine::Object* loadError = nullptr;

  void Open(int coins = 0) {
    ads = MakeManager();
    loadError = h->CreateObject("AdloadError");
    loadError->SetActive(false);
    ads->AdloadError = loadError;
    ads->GetObject().KeepAcrossScenes();
    loadError->KeepAcrossScenes();
    engine::Prefs::SetInt(progress::GlobalValue::FirstLaunchProfile, 1);
    GlobalValue::SetTotalCoins(coins);
    ASSERT_TRUE(h->Scenes().LoadOrderAsset());
    ASSERT_TRUE(h->Scenes().Load("MainMenu"));
    h.Step();
    Tap("btnGarage");
    h.Step();
    shop = h->FindComponent<ShopCtrl>();
    ASSERT_NE(shop, nullptr);
  }
  bool Shown(const std::string& name) {
    engine::Object* o = h->FindByPath(name);
    return o && o->ActiveInHierarchy();
  }
  void Tap(const std::string& name) {
    engine::Object* o = h->FindByPath(name);
    ASSERT_NE(o, nullptr) << name;
    const glm::vec2 at = o->GetComponent<ui::Widget>()->ScreenRect().Center();
    ASSERT_EQ(ui::UiInput::Of(h.engine()).ReceiverAt(at), o) << name << " is covered";
    ui::UiInput::Of(h.engine()).Tap(at);
    h.Step();
  }
  bool WatchToTheEnd() {
    if (!ads::AdOverlay::Showing()) return false;
    const bool ended = StepUntil([] { return ads::AdOverlay::Showing() == nullptr; }, 8.0);
    h.Step(2);
    return ended;
  }
  std::string Key() const { return shop->_vehicleCustomizer->customization.PrefKey; }
};

TEST_F(Garage, BuyingAVehicleWithExactlyItsPriceOneCoinShortOrByVideo) {
  Open(2000);
  EXPECT_TRUE(Shown("tabs"));
  EXPECT_EQ(shop->_currentVehicle, 0);
  Tap("btnNext");
  EXPECT_EQ(Key(), "Car1");
  EXPECT_TRUE(Shown("buyCarUI"));
  EXPECT_FALSE(Shown("tabs"));
  EXPECT_EQ(shop->txtPriceCar->text, "2000");
  EXPECT_EQ(engine::Prefs::GetInt("Car1", -1), 0); // the test wrote the answer back
  // No video ready yet: the load-error panel, and nothing unlocked.
  Tap("btnUnlockCarVideo");
  EXPECT_TRUE(loadError->ActiveSelf());
  EXPECT_EQ(engine::Prefs::GetInt("Car1"), 0);
  loadError->SetActive(false);
  Tap("btnBuyCar");
  EXPECT_EQ(GlobalValue::TotalCoins(), 0);
  EXPECT_EQ(engine::Prefs::GetInt("Car1"), 1);
  EXPECT_TRUE(Shown("tabs"));
  EXPECT_FALSE(Shown("buyCarUI"));
  EXPECT_EQ(shop->txtGarageCoins->text, "0");
  EXPECT_EQ(shop->_selectedVehicle, 1);

  // One coin short of the coupe: the message, nothing bought, nothing paid.
  GlobalValue::SetTotalCoins(5999);
  h.RunFor(1.1);
  Tap("btnNext");
  EXPECT_EQ(Key(), "Car2");
  Tap("btnBuyCar");
  EXPECT_TRUE(Shown("buyNotEnough"));
  EXPECT_EQ(GlobalValue::TotalCoins(), 5999);
  EXPECT_EQ(engine::Prefs::GetInt("Car2"), 0);
  Tap("btnNotEnoughOk");

  // By video: a watched one unlocks, for no coins.
  ASSERT_TRUE(Ready(ads));
  Tap("btnUnlockCarVideo");
  ASSERT_TRUE(WatchToTheEnd());
  EXPECT_EQ(engine::Prefs::GetInt("Car2"), 1);
  EXPECT_EQ(GlobalValue::TotalCoins(), 5999);
  EXPECT_TRUE(Shown("tabs"));

  // Leaving keeps the last owned vehicle shown: the coupe.
  Tap("btnCloseGarage");
  EXPECT_EQ(GlobalValue::SelectedVehicle(), 2);
}

TEST_F(Garage, BrowsingWrapsPausesAndFallsBackToTheLastOwnedVehicle) {
  Open();
  const int n = static_cast<int>(shop->vehicles.size());
  ASSERT_EQ(n, 5);
  Tap("btnPrev");
  EXPECT_EQ(shop->_currentVehicle, n - 1);
  // For a second after a browse the arrows do not react.
  EXPECT_FALSE(shop->btnNext->IsInteractive());
  shop->btnNext->Click();
  EXPECT_EQ(shop->_currentVehicle, n - 1);
  h.RunFor(1.05);
  EXPECT_TRUE(shop->btnNext->IsInteractive());
  Tap("btnNext");
  EXPECT_EQ(shop->_currentVehicle, 0);
  // Doors and spoiler tab follow the vehicle: the saloon has both, the pickup neither.
  EXPECT_TRUE(Shown("btnDoors"));
  EXPECT_TRUE(Shown("btnSpoilers"));
  h.RunFor(1.05);
  for (int i = 0; i < 3; ++i) {
    Tap("btnNext");
    h.RunFor(1.05);
  }
  EXPECT_EQ(Key(), "Car3");
  EXPECT_FALSE(Shown("btnDoors"));
  EXPECT_FALSE(Shown("tabs"));
  // Only the shown vehicle is out.
  int out = 0;
  for (auto& v : shop->vehicles) out += v->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(out, 1);
  Tap("btnCloseGarage");
  EXPECT_EQ(GlobalValue::SelectedVehicle(), 0);
  EXPECT_EQ(shop->_currentVehicle, 0);
}

// The Lights button switches the shown car's lamps: the headlamps go dark and light again.
TEST_F(Garage, TheLightsButtonSwitchesTheLamps) {
  Open();
  CarLights* lights = shop->_vehicleCustomizer->GetComponent<CarLights>();
  ASSERT_NE(lights, nullptr);
  ASSERT_TRUE(lights->headLights);
  auto headGlow = [&] { return lights->headLights->GetComponent<render::MeshRenderer>()->MaterialInstance()->Emission(); };
  EXPECT_TRUE(lights->lightsOn);
  EXPECT_GT(headGlow(), 0.0f);
  Tap("btnLights");
  h.Step();
  EXPECT_FALSE(lights->lightsOn);
  EXPECT_EQ(headGlow(), 0.0f);
  Tap("btnLights");
  h.Step();
  EXPECT_GT(headGlow(), 0.0f);
}

TEST_F(Garage, APreviewedPartIsUndoneByResetABoughtOneIsSaved) {
  Open(3000);
  VehicleCustomizer* c = shop->_vehicleCustomizer.Get();
  ASSERT_NE(c, nullptr);
  const auto body = render::MaterialLibrary::Find("Body_Saloon");
  const glm::vec4 saved = body->GetColor("_Color");
  Tap("tabPaint");
  ASSERT_EQ(shop->_spawnHolder.size(), 12u);
  EXPECT_TRUE(Shown("btnColor0/selected"));
  EXPECT_TRUE(Shown("btnColor8/locked"));
  Tap("btnColor8"); // not owned: previewed, offered, not saved
  EXPECT_NE(body->GetColor("_Color"), saved);
  EXPECT_TRUE(Shown("buyItemUI"));
  EXPECT_EQ(shop->txtPriceItem->text, "500");
  EXPECT_FALSE(engine::Prefs::HasKey("Car0_SelectedColor"));
  Tap("pnlPaintBack");
  EXPECT_EQ(body->GetColor("_Color"), saved);
  EXPECT_FALSE(Shown("buyItemUI"));
  EXPECT_TRUE(shop->_spawnHolder.empty());

  // An owned colour is selected and saved at once.
  Tap("tabPaint");
  Tap("btnColor3");
  EXPECT_EQ(engine::Prefs::GetInt("Car0_SelectedColor", -1), 3);
  EXPECT_FALSE(Shown("buyItemUI"));
  EXPECT_TRUE(Shown("btnColor3/selected"));
  EXPECT_FALSE(Shown("btnColor0/selected"));
  Tap("pnlPaintBack");

  // One coin short of a spoiler: the message, nothing bought, nothing paid.
  Tap("btnSpoilers");
  Tap("btnSpoiler3");
  EXPECT_EQ(shop->txtPriceItem->text, "2400");
  GlobalValue::SetTotalCoins(2399);
  Tap("buyItemCoin");
  EXPECT_TRUE(Shown("buyNotEnough"));
  EXPECT_EQ(GlobalValue::TotalCoins(), 2399);
  EXPECT_EQ(engine::Prefs::GetInt("Spoiler3"), 0);
  Tap("btnNotEnoughOk");

  // Bought with coins: unlocked, marked, paid, saved; unlocked for every vehicle.
  GlobalValue::SetTotalCoins(3000);
  Tap("buyItemCoin");
  EXPECT_EQ(GlobalValue::TotalCoins(), 600);
  EXPECT_FALSE(Shown("btnSpoiler3/locked"));
  EXPECT_TRUE(Shown("btnSpoiler3/selected"));
  EXPECT_EQ(engine::Prefs::GetInt("Car0_SelectedSpoiler", -1), 3);
  EXPECT_EQ(engine::Prefs::GetInt("Spoiler3"), 1);
  Tap("pnlSpoilersBack");

  // A slider moved and applied is saved; one moved and reset is not.
  Tap("tabSuspension");
  shop->sliderFrontSuspension->SetValue(0.1f);
  EXPECT_FLOAT_EQ(shop->_activeVehicleController->FrontRightWheel()->SuspensionDistance(), 0.1f);
  Tap("btnApplySuspension");
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Car0_SuspensionFront"), 0.1f);
  shop->sliderRearSuspension->SetValue(0.3f);
  Tap("pnlSuspensionBack");
  EXPECT_FLOAT_EQ(shop->_activeVehicleController->RearRightWheel()->SuspensionDistance(), 0.2f);
  // The plate: typed and set; an empty one keeps the old text.
  Tap("tabPlate");
  shop->inputNumPlate->SetText("GARAGE 1");
  Tap("btnSetPlate");
  EXPECT_EQ(engine::Prefs::GetString("NumberPlate"), "GARAGE 1");
  EXPECT_EQ(c->customization.txtNumPlate->GetText(), "GARAGE 1");
  shop->inputNumPlate->SetText("");
  Tap("btnSetPlate");
  EXPECT_EQ(engine::Prefs::GetString("NumberPlate"), "GARAGE 1");
}

TEST_F(Garage, TabsOpenTheirPageAndMarkTheSelectedTab) {
  Open();
  auto* group = h->FindComponent<TabGroup>();
  auto* paint = h->Find("tabPaint")->GetComponent<TabButton>();
  auto* wheels = h->Find("tabWheels")->GetComponent<TabButton>();
  int selected = 0, deselected = 0;
  paint->onTabSelected.AddListener([&] { ++selected; });
  paint->onTabDeselected.AddListener([&] { ++deselected; });
  group->OnTabSelected(paint);
  EXPECT_TRUE(Shown("pnlPaint"));
  EXPECT_FALSE(Shown("tabRow"));
  // The same tab again: deselected, then selected again.
  group->OnTabSelected(paint);
  EXPECT_EQ(deselected, 1);
  EXPECT_EQ(selected, 2);
  // Hovering: the selected tab keeps its colour, another lights up, and exit resets it.
  group->OnTabEnter(paint);
  EXPECT_EQ(paint->imgBg->color, group->clrTabActive);
  group->OnTabEnter(wheels);
  EXPECT_EQ(wheels->imgBg->color, group->clrTabHover);
  group->OnTabExit(wheels);
  EXPECT_EQ(wheels->imgBg->color, group->clrTabIdle);
  group->ResetTabsBack();
  EXPECT_TRUE(Shown("tabRow"));
  EXPECT_FALSE(Shown("pnlPaint"));
  EXPECT_EQ(paint->imgBg->color, group->clrTabIdle);
}

} // namespace
