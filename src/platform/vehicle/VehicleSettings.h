#pragma once
// Settings shared by every car of the vehicle package, kept for the whole run (across scene
// loads): the handling preset (by DriveBehavior), the input type and mobile input style, and
// the switches that suppress skid marks and particle effects (quality settings).
//
// The five presets are read once from assets/vehicles/Handling.json ({"presets": {"Drift":
// {...}, ...}}), every field required; a missing file, preset or field is logged as an error
// and stands in with neutral numbers. ReloadPresets reads the file again.
//
// The choices (behaviour, input type and style, effect switches) are the running engine's
// (Engine::Owned): a new engine starts with the defaults. The presets, read from the assets,
// are kept for the whole process.

#include <array>

#include "platform/vehicle/DriveBehavior.h"
#include "platform/vehicle/HandlingPreset.h"
#include "platform/vehicle/InputStyle.h"

namespace vehicle {

class VehicleSettings {
public:
  static constexpr const char* kHandlingPath = "vehicles/Handling";

  static DriveBehavior Behavior() { return S().behavior; }
  static void SetBehavior(DriveBehavior behavior) { S().behavior = behavior; }
  // By index (Simulator 0 ... Fun 4); an index out of range is logged and changes nothing.
  static void SetBehaviorIndex(int index);
  // The preset of the current behaviour, or of any.
  static const HandlingPreset& Preset() { return Preset(S().behavior); }
  static const HandlingPreset& Preset(DriveBehavior behavior);
  static void ReloadPresets();

  static InputType GetInputType() { return S().inputType; }
  static void SetInputType(InputType type) { S().inputType = type; }
  // The mobile input style is the package's own setting and outlives the run: setting it keeps
  // it in the preference store (kInputStyleKey), and RestoreMobileInputStyle (at start) reads it
  // back, so the style the player chose is the one in force next time too.
  static constexpr const char* kInputStyleKey = "MobileInputStyle";
  static MobileInputStyle GetMobileInputStyle() { return S().mobileStyle; }
  static void SetMobileInputStyle(MobileInputStyle style);
  // The stored style, if there is a valid one (else the current style stays).
  static void RestoreMobileInputStyle();

  static bool SkidMarksSuppressed() { return S().noSkidMarks; }
  static void SetSkidMarksSuppressed(bool suppressed) { S().noSkidMarks = suppressed; }
  static bool ParticlesSuppressed() { return S().noParticles; }
  static void SetParticlesSuppressed(bool suppressed) { S().noParticles = suppressed; }

  // Back to the start-up state (tests): Fun, desktop input, buttons, effects on, presets re-read.
  static void Reset();

  // What the engine keeps.
  struct State {
    DriveBehavior behavior = DriveBehavior::Fun;
    InputType inputType = InputType::Desktop;
    MobileInputStyle mobileStyle = MobileInputStyle::Buttons;
    bool noSkidMarks = false;
    bool noParticles = false;
  };

private:
  static State& S();
  static void EnsureLoaded();
  static HandlingPreset StandIn(DriveBehavior behavior);

  static inline bool loaded_ = false;
  static inline std::array<HandlingPreset, kDriveBehaviorCount> presets_{};
};

} // namespace vehicle
