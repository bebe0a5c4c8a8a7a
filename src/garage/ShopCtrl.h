#pragma once
// The garage controller of the main menu: shows one garage vehicle at a time at the spawn
// spot, browses the vehicles, buys the shown one with coins or unlocks it with a rewarded video,
// pays coins for a video, opens its doors, and decides which vehicle the driving scene spawns.
// Its parts shop lists the shown vehicle's colours and the catalog wheels and spoilers as
// buttons, previews a clicked part at once, selects and saves it when owned and otherwise offers
// it for coins or a video; it also drives the suspension and camber sliders (saved with Apply),
// the number-plate entry and Reset, which drops the part buttons and restores what is saved.
//
// Sections: vehicles (selection and buying), parts shop.

#include <string>
#include <vector>

#include "garage/Item.h"
#include "garage/ShopButtonType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Button;
class InputField;
class Slider;
class Text;
} // namespace ui
namespace vehicle {
class VehicleController;
}
class MainMenu;
class VehicleCustomizer;

class ShopCtrl : public engine::Component {
public:
  // --- Vehicles --------------------------------------------------------------------------------
  // Garage order: the index is the stored selected vehicle and the driving scene's template index.
  std::vector<engine::Ref<engine::Object>> vehicles;
  engine::Ref<engine::Object> vehicleSpawnPos;
  int _currentVehicle = 0;
  // The last owned vehicle shown: where leaving the garage falls back to.
  int _selectedVehicle = 0;
  int watchVideoReward = 1000;
  engine::Ref<MainMenu> mainMenu;
  engine::Ref<ui::Text> txtPriceCar;
  engine::Ref<engine::Object> tabs;
  engine::Ref<engine::Object> buyCarUI;
  engine::Ref<engine::Object> buyNotEnough;
  engine::Ref<engine::Object> btnDoors;
  engine::Ref<engine::Object> btnLights;
  engine::Ref<engine::Object> btnSpoilers;
  engine::Ref<ui::Button> btnNext;
  engine::Ref<ui::Button> btnPrev;
  // The garage's own coin line and the shown vehicle's name (the menu's are hidden behind it).
  engine::Ref<ui::Text> txtGarageCoins;
  engine::Ref<ui::Text> txtVehicleName;
  engine::Ref<VehicleCustomizer> _vehicleCustomizer;
  engine::Ref<vehicle::VehicleController> _activeVehicleController;

  // --- Parts shop ------------------------------------------------------------------------------
  int _currentColor = 0, _selectedColor = 0;
  int _currentWheel = 0, _selectedWheel = 0;
  int _currentSpoiler = 0, _selectedSpoiler = 0;
  engine::Ref<ui::Text> txtPriceItem;
  engine::Ref<engine::Object> buyItemUI;
  engine::Ref<engine::Object> buyItemCoin;
  engine::Ref<engine::Object> buyItemVideo;
  engine::Ref<ui::InputField> inputNumPlate;
  engine::Ref<engine::Object> btnColorTemplate, colorBtnsContainer;
  engine::Ref<engine::Object> btnWheelTemplate, wheelBtnsContainer;
  engine::Ref<engine::Object> btnSpoilerTemplate, spoilerBtnsContainer;
  engine::Ref<ui::Slider> sliderFrontSuspension, sliderRearSuspension, sliderFrontCamber, sliderRearCamber;
  // The part last clicked (a copy of its catalog entry).
  Item _clickedItem;
  ShopButtonType _clickedBtnType = ShopButtonType::Color;
  std::vector<engine::Ref<engine::Object>> _spawnHolder;

  static void Describe(engine::TypeBuilder<ShopCtrl>& t);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // --- Vehicle operations ----------------------------------------------------------------------
  void InitShop();
  void SpawnVehicle();
  void NextVhcl();
  void PrevVhcl();
  engine::Sequence DelayVehicleChangeButton(float seconds);
  bool CheckIfVehiclePurchased(const Item& item);
  void BuyVehicleWithCoins();
  void BuyVehicleWithAd();
  void RewardedVideoCallbackUnlockVehicle();
  void LastSelectedVehicle();
  void PlayLevel();
  void UpdateUI();
  void OpenCloseDoors();
  void LightOnOff();
  void WatchVideoForCurrency();
  void WatchVideoCompleteReward();

  // --- Parts shop operations -------------------------------------------------------------------
  void ShowBodyColors();
  void ShowWheels();
  void ShowSpoilers();
  void ShowSuspension();
  void ShowCamber();
  void ShopButtonClicked(int index, ShopButtonType type);
  void ColorButtonClicked(int index);
  void WheelButtonClicked(int index);
  void SpoilerButtonClicked(int index);
  bool CheckIfPartPurchased(const Item& item);
  void BuyOptions(bool owned);
  void BuyItemWithCoins();
  void BuyItemWatchVideo();
  void RewardedVideoCompletedUnlock();
  void SaveBoughtItem();
  void RefreshedSpawnedUI(int index);
  void Reset();
  void Apply();
  void ChangeFrontSuspension(float value);
  void ChangeRearSuspension(float value);
  void ChangeFrontCamber(float value);
  void ChangeRearCamber(float value);
  void SetNumPlate();

  // The Vehicle record of the shown vehicle (null when it has no customizer).
  const Item* ShownVehicleItem() const;

private:
  // Which catalog a part list shows, and how its entries look on their buttons.
  void BuildButtons(ShopButtonType type);
  void PartClicked(ShopButtonType type, int index);
  void ShowCoins();
  void ButtonsInteractable(bool on);

};
