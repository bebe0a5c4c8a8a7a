#pragma once
// The interface pictures the game draws itself when no file stands in for them: white shapes
// on a clear ground, with smooth edges, so an image's colour tints them; the plates the HUD's
// icons sit on are shaded grey (a bright rim over a face lighter at the top) and tinted the same
// way. A PNG of the same name under assets/ always wins (TextureLibrary asks here only when the
// file is missing).
//
//   sprites/arrowLeft, sprites/arrowRight   steering buttons
//   sprites/pedalGas, sprites/pedalBrake     pedals (ribbed plates)
//   sprites/steeringWheel                    rim, three spokes and a hub
//   sprites/iconPause, sprites/iconReset     two bars; a turning arrow
//   sprites/circle                           a round button face
//   sprites/iconTilt                         a tilted phone under a curved arrow
//   sprites/iconKey                          a key (the "keys" reward)
//   sprites/avatar0 ... sprites/avatar5      the profile's six head-and-shoulders pictures
//   sprites/directionArrow                   the HUD's way-finding arrow (drawn pointing down)
//   sprites/plate, plateRound, plateWide     shaded button plates: rounded square, disc, pill
//   sprites/iconGrip, sprites/iconDrift      a tyre's tread; a car sliding past its skid marks
//   sprites/iconRepair, iconVideo, iconFuel  a wrench; a play mark; a fuel pump
//   sprites/mapCar, mapZone, mapTarget       the minimap's car arrow, zone dot and target pin
//   sprites/gaugeScale, sprites/gaugeBand    the speedometer's ticked scale and its fill band
//   sprites/colorPalette                     hues across, white above and black below (full colour)
//   sprites/wheel_*, spoiler_*, car_*        the garage's part and vehicle pictures
//   sprites/iconTraffic, iconParking, iconGift, iconCalendar, iconGarage   the menu's buttons
//   sprites/iconPaint, iconSpring, iconCamber, iconPlate   the garage's tabs
//   sprites/menuSkyline                      the menu's night skyline, 512 x 160, full colour

#include <optional>
#include <string>

#include "platform/render/Bitmap.h"

namespace render {

class SpriteSynth {
public:
  // Side of every drawn picture, in pixels (the menu's skyline alone is wider).
  static constexpr int kSize = 128;

  // The picture for a resource path ("sprites/arrowLeft"), or nothing for a name not drawn here.
  static std::optional<Bitmap> Draw(const std::string& resourcePath);
  // The game's window icon: the white steering wheel on an orange disc.
  static Bitmap AppIcon();
};

} // namespace render
