#pragma once
// The car's instruments on the HUD: the speed of the player's car in `speedText` (the number
// and `speedSuffix`, "42 km/h"), as the fill of `speedDial` (a radial fill over `dialSweep` of
// a turn at `dialMaxSpeed`, the dial's end; faster shows a full sweep) and its fuel as the fill
// of `fuelGauge` (tank level / capacity), drawn in `lowFuelColor` below a fifth of a tank so
// the player sees the tank running dry before it does. The dial turns `dialHighColor` from
// `dialHighFrom` of its sweep on. `speedNeedle` (an image drawn pointing up, turned about its
// centre) points at the speed on the dial's scale: at `needleZero` degrees (counter-clockwise
// from up) standing still, turned clockwise through the dial's sweep up to dialMaxSpeed. The
// player's car is the shown vehicle controller that reads
// the player's input (the scene spawns it; it is looked for until there is one). Any widget
// may be left unset.

#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Image;
class Text;
} // namespace ui

namespace vehicle {

class VehicleController;

class Dashboard : public engine::Component {
public:
  engine::Ref<ui::Text> speedText;
  engine::Ref<ui::Image> fuelGauge;
  engine::Ref<ui::Image> speedDial;
  engine::Ref<ui::Image> speedNeedle;
  std::string speedSuffix = " km/h";
  float dialMaxSpeed = 200.0f;
  float dialSweep = 0.75f;
  float dialHighFrom = 0.8f;
  float needleZero = 135.0f;
  glm::vec4 dialColor{0.25f, 0.8f, 1.0f, 1.0f};
  glm::vec4 dialHighColor{1.0f, 0.45f, 0.2f, 1.0f};
  glm::vec4 fuelColor{0.3f, 0.8f, 0.35f, 1.0f};
  glm::vec4 lowFuelColor{0.9f, 0.25f, 0.15f, 1.0f};

  void OnFrame() override;

  VehicleController* Car() const { return car_.Get(); }

  static void Describe(engine::TypeBuilder<Dashboard>& t);

private:
  engine::Ref<VehicleController> car_;
  int shownSpeed_ = -1;
};

} // namespace vehicle
