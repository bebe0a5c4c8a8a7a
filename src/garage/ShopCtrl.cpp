/*
 * Runs the garage screen: browsing vehicles, buying them, and buying and fitting parts.
 * SpawnVehicle activates one vehicle and caches its customizer and controller, which the later
 * handlers work on. Opening a parts list makes one button per catalog entry, and a click comes
 * back through ShopButtonClicked with the entry's index. The _current fields hold what is being
 * looked at, while the _selected fields hold owned choices, so a part can be previewed without
 * being saved. Purchases set the item's ownership flag before the selection and the panels are
 * refreshed.
 */
#include "garage/ShopCtrl.h"

#include "audio/SoundManager.h"
#include "frontend/MainMenu.h"
#include "garage/PaintCatalog.h"
#include "garage/ShopButton.h"
#include "garage/SpoilerCatalog.h"
#include "garage/VehicleCustomizer.h"
#include "garage/WheelCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "progress/GlobalValue.h"
#include "progress/PlayerData.h"
#include "services/AdsManager.h"

using progress::GlobalValue;

void ShopCtrl::Describe(engine::TypeBuilder<ShopCtrl>& t) {
  t.Field("vehicles", &ShopCtrl::vehicles)
      .Field("vehicleSpawnPos", &ShopCtrl::vehicleSpawnPos)
      .Field("watchVideoReward", &ShopCtrl::watchVideoReward)
      .Field("mainMenu", &ShopCtrl::mainMenu)
      .Field("txtPriceCar", &ShopCtrl::txtPriceCar)
      .Field("tabs", &ShopCtrl::tabs)
      .Field("buyCarUI", &ShopCtrl::buyCarUI)
      .Field("buyNotEnough", &ShopCtrl::buyNotEnough)
      .Field("btnDoors", &ShopCtrl::btnDoors)
      .Field("btnLights", &ShopCtrl::btnLights)
      .Field("btnSpoilers", &ShopCtrl::btnSpoilers)
      .Field("btnNext", &ShopCtrl::btnNext)
      .Field("btnPrev", &ShopCtrl::btnPrev)
      .Field("txtGarageCoins", &ShopCtrl::txtGarageCoins)
      .Field("txtVehicleName", &ShopCtrl::txtVehicleName)
      .Field("txtPriceItem", &ShopCtrl::txtPriceItem)
      .Field("buyItemUI", &ShopCtrl::buyItemUI)
      .Field("buyItemCoin", &ShopCtrl::buyItemCoin)
      .Field("buyItemVideo", &ShopCtrl::buyItemVideo)
      .Field("inputNumPlate", &ShopCtrl::inputNumPlate)
      .Field("btnColorTemplate", &ShopCtrl::btnColorTemplate)
      .Field("colorBtnsContainer", &ShopCtrl::colorBtnsContainer)
      .Field("btnWheelTemplate", &ShopCtrl::btnWheelTemplate)
      .Field("wheelBtnsContainer", &ShopCtrl::wheelBtnsContainer)
      .Field("btnSpoilerTemplate", &ShopCtrl::btnSpoilerTemplate)
      .Field("spoilerBtnsContainer", &ShopCtrl::spoilerBtnsContainer)
      .Field("sliderFrontSuspension", &ShopCtrl::sliderFrontSuspension)
      .Field("sliderRearSuspension", &ShopCtrl::sliderRearSuspension)
      .Field("sliderFrontCamber", &ShopCtrl::sliderFrontCamber)
      .Field("sliderRearCamber", &ShopCtrl::sliderRearCamber);
  // These methods are exposed by name so that scene widgets can call them. OpenCloseDoors and
  // LightOnOff are also attached to their buttons in OnEnabled.
  t.Method("NextVhcl", &ShopCtrl::NextVhcl)
      .Method("PrevVhcl", &ShopCtrl::PrevVhcl)
      .Method("BuyVehicleWithCoins", &ShopCtrl::BuyVehicleWithCoins)
      .Method("BuyVehicleWithAd", &ShopCtrl::BuyVehicleWithAd)
      .Method("LastSelectedVehicle", &ShopCtrl::LastSelectedVehicle)
      .Method("PlayLevel", &ShopCtrl::PlayLevel)
      .Method("UpdateUI", &ShopCtrl::UpdateUI)
      .Method("OpenCloseDoors", &ShopCtrl::OpenCloseDoors)
      .Method("LightOnOff", &ShopCtrl::LightOnOff)
      .Method("WatchVideoForCurrency", &ShopCtrl::WatchVideoForCurrency)
      .Method("ShowBodyColors", &ShopCtrl::ShowBodyColors)
      .Method("ShowWheels", &ShopCtrl::ShowWheels)
      .Method("ShowSpoilers", &ShopCtrl::ShowSpoilers)
      .Method("ShowSuspension", &ShopCtrl::ShowSuspension)
      .Method("ShowCamber", &ShopCtrl::ShowCamber)
      .Method("BuyItemWithCoins", &ShopCtrl::BuyItemWithCoins)
      .Method("BuyItemWatchVideo", &ShopCtrl::BuyItemWatchVideo)
      .Method("Reset", &ShopCtrl::Reset)
      .Method("Apply", &ShopCtrl::Apply)
      .Method("SetNumPlate", &ShopCtrl::SetNumPlate);
}

namespace {

// Scene references may be left unset, and this helper makes such widgets optional for its callers.
void Show(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void SetText(const engine::Ref<ui::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

// The rewarded-video rule of the garage: a ready video is shown with `reward` as its completion
// callback; without one the ads manager's load-error panel is shown and nothing is granted.
void ShowRewarded(std::function<void()> reward) {
  AdsManager* ads = AdsManager::Ins();
  if (!ads->IsRewardAdLoaded()) {
    if (engine::Object* panel = ads->AdloadError.Get()) panel->SetActive(true);
    return;
  }
  ads->ShowRewardAd(std::move(reward));
}

// Charges `price` coins when the stored balance covers it. The charge is a subtraction the
// currency store makes in its file, not a balance written back: coins granted meanwhile are
// kept, and the balance never goes below zero.
bool PayCoins(int price) {
  // A balance equal to the price is enough: 1000 coins buy an item costing 1000. On false nothing
  // has been charged.
  if (progress::PlayerData::GetCurrency() < price) return false;
  progress::PlayerData::DeductCurrency(price);
  return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Vehicles
// ---------------------------------------------------------------------------------------------

void ShopCtrl::OnCreated() { InitShop(); }

// Attaches the door and light handlers each time the garage is enabled, and OnDisabled takes them
// off again. Without that pairing, reopening the garage would stack listeners and one click would
// toggle the doors twice.
void ShopCtrl::OnEnabled() {
  engine::Ref<ShopCtrl> self = this;
  auto bind = [&](const engine::Ref<engine::Object>& o, void (ShopCtrl::*fn)()) {
    if (!o) return;
    if (auto* b = o->GetComponent<ui::Button>())
      b->onClick.AddListener([self, fn] {
        // The handler goes through a Ref rather than a raw this, so a click arriving after the
        // component is gone does nothing.
        if (ShopCtrl* s = self.Get()) (s->*fn)();
      });
  };
  bind(btnDoors, &ShopCtrl::OpenCloseDoors);
  bind(btnLights, &ShopCtrl::LightOnOff);
  ShowCoins();
}

void ShopCtrl::OnDisabled() {
  // RemoveAllListeners also drops listeners that other code put on these two buttons.
  for (const auto& o : {btnDoors, btnLights})
    if (o)
      if (auto* b = o->GetComponent<ui::Button>()) b->onClick.RemoveAllListeners();
}

// Prepares the garage once, at creation: it picks the starting vehicle, connects the sliders, and
// then shows the vehicle and the coins. With an empty vehicle list it stops after settling on
// index 0, and the sliders stay unconnected.
void ShopCtrl::InitShop() {
  // Both indices start equal. Browsing moves _currentVehicle, while _selectedVehicle follows only
  // when the vehicle shown is owned.
  _currentVehicle = _selectedVehicle = GlobalValue::SelectedVehicle();
  // A stored number the garage does not hold (an older build, damaged data) shows the first
  // vehicle rather than nothing.
  if (_currentVehicle < 0 || _currentVehicle >= static_cast<int>(vehicles.size())) {
    engine::Log::Warning("SelectedCar " + std::to_string(_currentVehicle) + " is not a garage vehicle; showing 0");
    _currentVehicle = _selectedVehicle = 0;
  }
  if (vehicles.empty()) return;
  if (engine::Object* v = vehicles[static_cast<std::size_t>(_currentVehicle)].Get()) {
    _vehicleCustomizer = v->GetComponent<VehicleCustomizer>();
    _activeVehicleController = v->GetComponent<vehicle::VehicleController>();
  }
  engine::Ref<ShopCtrl> self = this;
  // Each row pairs a slider field with its handler, so one loop can connect them all. A slider
  // left unset in the scene is skipped.
  const std::pair<engine::Ref<ui::Slider>*, void (ShopCtrl::*)(float)> sliders[] = {
      {&sliderFrontSuspension, &ShopCtrl::ChangeFrontSuspension},
      {&sliderRearSuspension, &ShopCtrl::ChangeRearSuspension},
      {&sliderFrontCamber, &ShopCtrl::ChangeFrontCamber},
      {&sliderRearCamber, &ShopCtrl::ChangeRearCamber}};
  for (const auto& [slider, fn] : sliders)
    if (*slider)
      (*slider)->onValueChanged.AddListener([self, fn](float v) {
        if (ShopCtrl* s = self.Get()) (s->*fn)(v);
      });
  SpawnVehicle();
  if (mainMenu) mainMenu->UpdateValues();
  ShowCoins();
}

// Shows the vehicle at _currentVehicle and makes it the target of the other handlers. Vehicles are
// existing scene nodes that get switched on and off, not copies, so whatever was changed on one is
// still there when it is shown again.
void ShopCtrl::SpawnVehicle() {
  if (_currentVehicle < 0 || _currentVehicle >= static_cast<int>(vehicles.size())) return;
  // Hiding every vehicle first means no earlier one stays visible, whichever was shown before.
  for (auto& v : vehicles) Show(v, false);
  engine::Object* shown = vehicles[static_cast<std::size_t>(_currentVehicle)].Get();
  if (!shown) return;
  if (vehicleSpawnPos) shown->GetTransform().SetPosition(vehicleSpawnPos->GetTransform().Position());
  if (auto* body = shown->GetComponent<physics::RigidBody>()) {
    // Speed left over from an earlier showing would otherwise carry the vehicle away from the
    // spawn position.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  shown->SetActive(true);
  _vehicleCustomizer = shown->GetComponent<VehicleCustomizer>();
  _activeVehicleController = shown->GetComponent<vehicle::VehicleController>();
  if (VehicleCustomizer* c = _vehicleCustomizer.Get()) {
    // The shop's selection is taken from the new vehicle, so indices chosen for the previous one
    // are not carried over to it.
    _selectedColor = c->selectedColor;
    _selectedWheel = c->selectedWheel;
    _selectedSpoiler = c->selectedSpoiler;
    Show(btnDoors, c->customization.hasDoors);
    Show(btnSpoilers, c->customization.hasSpoiler);
  }
  SetText(txtVehicleName, shown->Name());
}

void ShopCtrl::NextVhcl() {
  if (vehicles.empty()) return;
  const int n = static_cast<int>(vehicles.size());
  // The index wraps at the end: with three vehicles, 2 is followed by (2 + 1) % 3 = 0.
  _currentVehicle = (_currentVehicle + 1) % n;
  SpawnVehicle();
  // Runs after SpawnVehicle because the item is found through the customizer that SpawnVehicle has
  // just cached.
  if (const Item* item = ShownVehicleItem()) CheckIfVehiclePurchased(*item);
  StartSequence(DelayVehicleChangeButton(1.0f));
}

void ShopCtrl::PrevVhcl() {
  if (vehicles.empty()) return;
  const int n = static_cast<int>(vehicles.size());
  // Adding n keeps the left side from going negative, since C++ would give -1 % 3 = -1. From 0
  // with three vehicles the result is (0 - 1 + 3) % 3 = 2.
  _currentVehicle = (_currentVehicle - 1 + n) % n;
  SpawnVehicle();
  if (const Item* item = ShownVehicleItem()) CheckIfVehiclePurchased(*item);
  StartSequence(DelayVehicleChangeButton(1.0f));
}

void ShopCtrl::ButtonsInteractable(bool on) {
  if (btnNext) btnNext->interactable = on;
  if (btnPrev) btnPrev->interactable = on;
}

// Blocks both browsing buttons for the given time, so that quick presses cannot switch vehicles
// faster than that.
engine::Sequence ShopCtrl::DelayVehicleChangeButton(float seconds) {
  ButtonsInteractable(false);
  co_await engine::WaitSeconds{seconds};
  ButtonsInteractable(true);
}

// Returns a pointer into the customizer's own record, or null when no customizer is cached.
// Callbacks that may outlive the vehicle should copy the item, as BuyVehicleWithAd does.
const Item* ShopCtrl::ShownVehicleItem() const {
  const VehicleCustomizer* c = _vehicleCustomizer.Get();
  return c ? &c->customization : nullptr;
}

// Switches the panels between customizing and buying according to ownership, which CheckOwnership
// also writes back to preferences.
bool ShopCtrl::CheckIfVehiclePurchased(const Item& item) {
  const bool owned = item.CheckOwnership();
  SetText(txtPriceCar, item.PriceText());
  Show(tabs, owned);
  Show(buyCarUI, !owned);
  // This records the vehicle to return to. With vehicle 0 owned and 1 not, browsing to 1 leaves
  // _selectedVehicle at 0, and LastSelectedVehicle goes back there.
  if (owned) _selectedVehicle = _currentVehicle;
  return owned;
}

// Buys the shown vehicle if the coins cover it, and otherwise opens the not-enough panel. Either
// way the coins and the ownership panels are refreshed at the end.
void ShopCtrl::BuyVehicleWithCoins() {
  const Item* item = ShownVehicleItem();
  if (!item) return;
  if (!PayCoins(item->_price)) {
    Show(buyNotEnough, true);
  } else {
    SoundManager::Ins()->PlaySoundFX("Buy");
    item->Unlock();
  }
  UpdateUI();
  // Reads the flag again, so after a successful purchase the buy panel gives way to the tabs and
  // the vehicle becomes the selected one.
  CheckIfVehiclePurchased(*item);
}

void ShopCtrl::BuyVehicleWithAd() {
  engine::Ref<ShopCtrl> self = this;
  const Item* shown = ShownVehicleItem();
  if (!shown) return;
  // The vehicle asked for is the one unlocked, even if the garage has moved on or closed.
  const Item wanted = *shown;
  // The index is captured next to the copied item, so that the callback can tell whether the same
  // vehicle is still on display.
  const int index = _currentVehicle;
  ShowRewarded([self, wanted, index] {
    ShopCtrl* s = self.Get();
    // The route through the controller also plays the sound and refreshes the panels. If the
    // player has browsed on, or the controller is gone, only the ownership flag is stored and the
    // display is left alone.
    if (s && s->_currentVehicle == index) s->RewardedVideoCallbackUnlockVehicle();
    else wanted.Unlock();
  });
}

void ShopCtrl::RewardedVideoCallbackUnlockVehicle() {
  const Item* item = ShownVehicleItem();
  if (!item) return;
  SoundManager::Ins()->PlaySoundFX("Buy");
  item->Unlock();
  UpdateUI();
  CheckIfVehiclePurchased(*item);
}

// Puts the garage back on the last owned vehicle that was shown, and stores that choice. When that
// vehicle is already on display, the index is stored without spawning again.
void ShopCtrl::LastSelectedVehicle() {
  if (_currentVehicle == _selectedVehicle) {
    GlobalValue::SetSelectedVehicle(_currentVehicle);
    return;
  }
  _currentVehicle = _selectedVehicle;
  GlobalValue::SetSelectedVehicle(_currentVehicle);
  SpawnVehicle();
}

void ShopCtrl::PlayLevel() { GlobalValue::SetSelectedVehicle(_currentVehicle); }

void ShopCtrl::UpdateUI() {
  if (mainMenu) mainMenu->UpdateValues();
  ShowCoins();
}

void ShopCtrl::ShowCoins() { SetText(txtGarageCoins, std::to_string(GlobalValue::TotalCoins())); }

void ShopCtrl::OpenCloseDoors() {
  if (VehicleCustomizer* c = _vehicleCustomizer.Get()) c->ChangeDoorState();
}

void ShopCtrl::LightOnOff() {
  if (VehicleCustomizer* c = _vehicleCustomizer.Get()) c->ChangeLightState();
}

void ShopCtrl::WatchVideoForCurrency() {
  engine::Ref<ShopCtrl> self = this;
  // Copied now because the callback may run when the controller no longer exists to be asked for
  // the amount.
  const int reward = watchVideoReward;
  ShowRewarded([self, reward] {
    if (ShopCtrl* s = self.Get()) s->WatchVideoCompleteReward();
    else progress::PlayerData::AddCurrency(reward); // earned after the garage closed
  });
}

// The coins are added before UpdateUI, so the totals it shows include them.
void ShopCtrl::WatchVideoCompleteReward() {
  progress::PlayerData::AddCurrency(watchVideoReward);
  UpdateUI();
}

// ---------------------------------------------------------------------------------------------
// Parts shop
// ---------------------------------------------------------------------------------------------

void ShopCtrl::ShowBodyColors() { BuildButtons(ShopButtonType::Color); }
void ShopCtrl::ShowWheels() { BuildButtons(ShopButtonType::Wheel); }
void ShopCtrl::ShowSpoilers() { BuildButtons(ShopButtonType::Spoiler); }

// Fills one parts container with copies of its button template, one per catalog entry. The switch
// gathers what differs between colours, wheels and spoilers, and the loop below it treats them
// alike. The shown vehicle decides which palette is offered, while wheels and spoilers come from
// catalogs common to all vehicles.
void ShopCtrl::BuildButtons(ShopButtonType type) {
  _spawnHolder.clear(); // the buttons of an earlier list go with Reset
  VehicleCustomizer* c = _vehicleCustomizer.Get();
  if (!c) return;
  engine::Object* templ = nullptr;
  engine::Object* container = nullptr;
  // These pointers refer to entries inside the catalog's own vector, so the catalog must not be
  // changed while the loop runs.
  std::vector<const Item*> entries;
  PaintCatalog* palette = nullptr;
  WheelCatalog* wheels = nullptr;
  SpoilerCatalog* spoilers = nullptr;
  int selected = 0;
  switch (type) {
  case ShopButtonType::Color:
    palette = PaintCatalog::Find(c->customization.bodyColors);
    if (palette)
      for (const auto& e : palette->colors) entries.push_back(&e);
    // The mark follows the customizer's selection, not the last clicked index, so a previewed but
    // unowned colour is not shown as selected.
    _selectedColor = selected = c->selectedColor;
    templ = btnColorTemplate.Get();
    container = colorBtnsContainer.Get();
    break;
  case ShopButtonType::Wheel:
    wheels = WheelCatalog::Instance();
    if (wheels)
      for (const auto& e : wheels->wheels) entries.push_back(&e);
    _selectedWheel = selected = c->selectedWheel;
    templ = btnWheelTemplate.Get();
    container = wheelBtnsContainer.Get();
    break;
  case ShopButtonType::Spoiler:
    spoilers = SpoilerCatalog::Instance();
    if (spoilers)
      for (const auto& e : spoilers->spoilers) entries.push_back(&e);
    _selectedSpoiler = selected = c->selectedSpoiler;
    templ = btnSpoilerTemplate.Get();
    container = spoilerBtnsContainer.Get();
    break;
  }
  // Without a template or a container no buttons are made, but the selection copied above stays in
  // place.
  if (!templ || !container) return;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    engine::Object* copy = GetEngine().Copy(*templ, &container->GetTransform());
    copy->SetName(std::string(type == ShopButtonType::Color ? "btnColor" : type == ShopButtonType::Wheel ? "btnWheel" : "btnSpoiler") + std::to_string(i));
    copy->SetActive(true);
    auto* button = copy->GetComponent<ShopButton>();
    // Besides deciding the lock mark, this stores the ownership flag of every listed entry, since
    // CheckOwnership writes its answer back.
    const bool owned = CheckIfPartPurchased(*entries[i]);
    if (button) {
      Show(button->locked, !owned);
      if (ui::Image* icon = button->imgIcon.Get()) {
        // At most one of the three catalog pointers is set, so testing them in turn tells which
        // kind of list is being built.
        if (palette) icon->color = palette->colors[i].color;
        else if (wheels) {
          icon->sprite = wheels->wheels[i].icon;
          icon->SetNativeSize();
        } else if (spoilers) {
          icon->sprite = spoilers->spoilers[i].icon;
        }
      }
      Show(button->selected, static_cast<int>(i) == selected);
      // The button's id is its catalog index, which comes back as the index argument of
      // ShopButtonClicked.
      button->SetButtonId(static_cast<int>(i));
    }
    // The copy is kept even when it has no ShopButton, so that position i in _spawnHolder stays
    // the button of catalog entry i. The selection marks depend on that match.
    _spawnHolder.emplace_back(copy);
  }
}

// Sets the sliders from the car as it stands, taking the right wheel of each axle. A missing
// slider or wheel leaves that side untouched.
void ShopCtrl::ShowSuspension() {
  vehicle::VehicleController* car = _activeVehicleController.Get();
  if (!car) return;
  if (sliderFrontSuspension && car->FrontRightWheel())
    sliderFrontSuspension->SetValue(car->FrontRightWheel()->SuspensionDistance());
  if (sliderRearSuspension && car->RearRightWheel())
    sliderRearSuspension->SetValue(car->RearRightWheel()->SuspensionDistance());
}

// Works like ShowSuspension, with the camber of the right-hand wheels.
void ShopCtrl::ShowCamber() {
  vehicle::VehicleController* car = _activeVehicleController.Get();
  if (!car) return;
  if (sliderFrontCamber && car->FrontRightWheel()) sliderFrontCamber->SetValue(car->FrontRightWheel()->Camber());
  if (sliderRearCamber && car->RearRightWheel()) sliderRearCamber->SetValue(car->RearRightWheel()->Camber());
}

void ShopCtrl::ShopButtonClicked(int index, ShopButtonType type) {
  // The kind is remembered because a purchase happens later, through a separate button, and
  // SaveBoughtItem then needs to know which selection to update.
  _clickedBtnType = type;
  switch (type) {
  case ShopButtonType::Color:
    ColorButtonClicked(index);
    break;
  case ShopButtonType::Wheel:
    WheelButtonClicked(index);
    break;
  case ShopButtonType::Spoiler:
    SpoilerButtonClicked(index);
    break;
  }
}

void ShopCtrl::ColorButtonClicked(int index) { PartClicked(ShopButtonType::Color, index); }
void ShopCtrl::WheelButtonClicked(int index) { PartClicked(ShopButtonType::Wheel, index); }
void ShopCtrl::SpoilerButtonClicked(int index) { PartClicked(ShopButtonType::Spoiler, index); }

// Handles a click on any part button. The part is put on the vehicle in every case, but it becomes
// the saved selection only when it is owned. An unowned part is therefore a preview, with the buy
// panel opened beside it.
void ShopCtrl::PartClicked(ShopButtonType type, int index) {
  VehicleCustomizer* c = _vehicleCustomizer.Get();
  if (!c) return;
  const Item* entry = nullptr;
  if (type == ShopButtonType::Color) {
    PaintCatalog* p = PaintCatalog::Find(c->customization.bodyColors);
    // The index is checked against the palette of the vehicle shown now, which may be shorter than
    // the one the button was made from.
    if (p && index >= 0 && index < static_cast<int>(p->colors.size())) entry = &p->colors[static_cast<std::size_t>(index)];
  } else if (type == ShopButtonType::Wheel) {
    WheelCatalog* w = WheelCatalog::Instance();
    if (w && index >= 0 && index < static_cast<int>(w->wheels.size())) entry = &w->wheels[static_cast<std::size_t>(index)];
  } else {
    SpoilerCatalog* s = SpoilerCatalog::Instance();
    if (s && index >= 0 && index < static_cast<int>(s->spoilers.size()))
      entry = &s->spoilers[static_cast<std::size_t>(index)];
  }
  if (!entry) return; // a button of a list that no longer matches its catalog
  SoundManager::Ins()->PlaySoundFX(type == ShopButtonType::Color ? "Recolor" : "PartsInstall");
  // The reference picks the field for this kind of part, so the assignment below records the
  // clicked index where SaveBoughtItem will look for it.
  int& current = type == ShopButtonType::Color ? _currentColor : type == ShopButtonType::Wheel ? _currentWheel : _currentSpoiler;
  current = index;
  // A copy is kept, so the later purchase does not depend on a pointer into the catalog.
  _clickedItem = *entry;
  const bool owned = CheckIfPartPurchased(*entry);
  BuyOptions(owned);
  if (owned) {
    // The shop's field and the customizer's field must change together: the customizer's is what
    // the next BuildButtons marks as selected.
    if (type == ShopButtonType::Color) _selectedColor = c->selectedColor = index;
    else if (type == ShopButtonType::Wheel) _selectedWheel = c->selectedWheel = index;
    else _selectedSpoiler = c->selectedSpoiler = index;
    // Follows the assignment above, so the save runs with the new index already in the customizer.
    c->SaveCustomization();
    for (std::size_t i = 0; i < _spawnHolder.size(); ++i)
      if (engine::Object* o = _spawnHolder[i].Get())
        if (auto* b = o->GetComponent<ShopButton>()) Show(b->selected, static_cast<int>(i) == index);
  }
  // Outside the ownership test on purpose: this is what makes an unowned part visible on the
  // vehicle before it is bought.
  if (type == ShopButtonType::Color) c->UpdateBodyColor(index);
  else if (type == ShopButtonType::Wheel) c->UpdateWheels(index);
  else c->UpdateSpoiler(index);
}

bool ShopCtrl::CheckIfPartPurchased(const Item& item) { return item.CheckOwnership(); }

// Shows the price of _clickedItem, so PartClicked has to store that item before calling this.
void ShopCtrl::BuyOptions(bool owned) {
  SetText(txtPriceItem, _clickedItem.PriceText());
  Show(buyItemUI, !owned);
  Show(buyItemCoin, true);
  Show(buyItemVideo, true);
}

// Buys the last clicked part with coins. When the balance is too small, nothing is unlocked and
// the buy panel stays open behind the not-enough message.
void ShopCtrl::BuyItemWithCoins() {
  if (!PayCoins(_clickedItem._price)) {
    Show(buyNotEnough, true);
  } else {
    SoundManager::Ins()->PlaySoundFX("Buy");
    Show(buyItemUI, false);
    // Unlocking comes before SaveBoughtItem, so the part is already owned when it becomes the
    // saved selection.
    _clickedItem.Unlock();
    SaveBoughtItem();
  }
  UpdateUI();
}

void ShopCtrl::BuyItemWatchVideo() {
  engine::Ref<ShopCtrl> self = this;
  // The request keeps its own copy because _clickedItem changes as soon as another part is clicked
  // during the wait.
  const Item wanted = _clickedItem;
  ShowRewarded([self, wanted] {
    ShopCtrl* s = self.Get();
    // A part unlocked for a video stays unlocked even when the garage has moved on.
    if (s && s->_clickedItem.PrefKey == wanted.PrefKey) s->RewardedVideoCompletedUnlock();
    else wanted.Unlock();
  });
  // Runs whether or not a video was ready, and does not wait for the reward.
  UpdateUI();
}

// Finishes a video unlock in the same order as a coin purchase, but without charging anything.
void ShopCtrl::RewardedVideoCompletedUnlock() {
  SoundManager::Ins()->PlaySoundFX("Buy");
  Show(buyItemUI, false);
  _clickedItem.Unlock();
  SaveBoughtItem();
}

// Turns the previewed part into the selected one after a purchase. It relies on _clickedBtnType
// and the matching _current field, both set by the click that opened the buy panel. For example,
// after clicking wheel 4 and buying it, _currentWheel is 4 and becomes the customizer's
// selectedWheel.
void ShopCtrl::SaveBoughtItem() {
  VehicleCustomizer* c = _vehicleCustomizer.Get();
  if (!c) return;
  switch (_clickedBtnType) {
  case ShopButtonType::Color:
    _selectedColor = c->selectedColor = _currentColor;
    RefreshedSpawnedUI(_selectedColor);
    break;
  case ShopButtonType::Wheel:
    _selectedWheel = c->selectedWheel = _currentWheel;
    RefreshedSpawnedUI(_selectedWheel);
    break;
  case ShopButtonType::Spoiler:
    _selectedSpoiler = c->selectedSpoiler = _currentSpoiler;
    RefreshedSpawnedUI(_selectedSpoiler);
    break;
  }
  // Saving waits until the switch has updated the customizer, or the purchase would be stored with
  // the old selection.
  c->SaveCustomization();
}

void ShopCtrl::RefreshedSpawnedUI(int index) {
  // All marks are cleared before one is set, so the previously selected part loses its mark.
  for (auto& o : _spawnHolder)
    if (o)
      if (auto* b = o->GetComponent<ShopButton>()) Show(b->selected, false);
  // The list may have been emptied by Reset or its buttons destroyed, so both the range and the
  // reference are checked.
  if (index >= 0 && index < static_cast<int>(_spawnHolder.size()) && _spawnHolder[static_cast<std::size_t>(index)]) {
    if (auto* b = _spawnHolder[static_cast<std::size_t>(index)]->GetComponent<ShopButton>()) {
      Show(b->selected, true);
      // The part was just bought, so its lock is removed here without rebuilding the list.
      Show(b->locked, false);
    }
  }
  Show(buyCarUI, false);
}

// Closes the parts list and has the customizer load its customization again. The reload matters
// after a preview, because PartClicked puts an unowned part on the vehicle without saving it.
void ShopCtrl::Reset() {
  for (auto& o : _spawnHolder)
    if (o) GetEngine().Destroy(o.Get());
  // The entries are cleared after their objects are destroyed, since they are the references used
  // to reach those objects.
  _spawnHolder.clear();
  Show(buyCarUI, false);
  Show(buyItemUI, false);
  if (VehicleCustomizer* c = _vehicleCustomizer.Get()) c->LoadCustomization();
}

void ShopCtrl::Apply() {
  SoundManager::Ins()->PlaySoundFX("PartsInstall");
  if (VehicleCustomizer* c = _vehicleCustomizer.Get()) c->SaveCustomization();
}

// Slider handlers pass the value on to the shown vehicle, and without a customizer the movement is
// ignored. Nothing is saved from here, so dragging does not cause a save at every step, and Apply
// requests it instead.
void ShopCtrl::ChangeFrontSuspension(float value) {
  if (VehicleCustomizer* c = _vehicleCustomizer.Get()) c->ChangeFrontSuspension(value);
}
void ShopCtrl::ChangeRearSuspension(float value) {
  if (VehicleCustomizer* c = _vehicleCustomizer.Get()) c->ChangeRearSuspension(value);
}
void ShopCtrl::ChangeFrontCamber(float value) {
  if (VehicleCustomizer* c = _vehicleCustomizer.Get()) c->ChangeFrontCamber(value);
}
void ShopCtrl::ChangeRearCamber(float value) {
  if (VehicleCustomizer* c = _vehicleCustomizer.Get()) c->ChangeRearCamber(value);
}

void ShopCtrl::SetNumPlate() {
  // An empty field is ignored, so pressing the button without typing keeps the plate already
  // stored.
  if (!inputNumPlate || inputNumPlate->GetText().empty()) return;
  // The plate key is shared, so this text applies to every vehicle, not just the one on display.
  if (VehicleCustomizer* c = _vehicleCustomizer.Get()) c->ChangeNumberPlateText(inputNumPlate->GetText());
}
