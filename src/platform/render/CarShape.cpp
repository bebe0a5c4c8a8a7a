/*
 * Turns a car's measurements into its outline, as functions of z, the position along the car,
 * which grows from rear to front. Half the width, the underside and the top of the lower body each
 * start from a plain shape and have their ends rounded by one shared helper. The roof line rests
 * on the top line at the cowl and the deck, so a change to the top moves the glasshouse too.
 * Loading fills the measurements from a JSON asset over the defaults, then adjusts those that
 * would break the outline's order along z.
 */
#include "platform/render/CarShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"

namespace render {

namespace {

// How far a corner of radius r has fallen back `d` into its rounding (0 before it starts).
float Rounding(float r, float d) {
  // A quarter circle: with r = 0.5 and d = 0.3 the drop is 0.5 - 0.4 = 0.1, and from d = r onwards
  // it stays at r.
  if (r <= 0.0f || d <= 0.0f) return 0.0f;
  d = std::min(d, r);
  return r - std::sqrt(std::max(r * r - d * d, 0.0f));
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

} // namespace

float CarShape::HalfWidth(float z) const {
  const float w = width * 0.5f;
  // Capped at half the width, so that one end's rounding can narrow the car to a point but not to
  // a negative width.
  const float f = std::min(planRound, w);
  const float r = std::min(planRoundRear, w);
  return w - Rounding(f, z - (front - f)) - Rounding(r, (rear + r) - z);
}

float CarShape::Bottom(float z) const {
  float y = floor + Rounding(underRound, z - (front - underRound)) + Rounding(underRound, (rear + underRound) - z);
  // Wheel arches: the sides open round each wheel with a little room above the tyre.
  const float arch = wheelRadius + 0.07f;
  // The arch is a half circle about the wheel's centre, and max lets it only raise the underside.
  // With a wheelRadius of 0.30 the arch is 0.37, so right over the axle the edge lies 0.37 above
  // wheelHeight.
  for (float axle : {axleFront, axleRear}) {
    const float d = std::abs(z - axle);
    if (d < arch) y = std::max(y, wheelHeight + std::sqrt(arch * arch - d * d));
  }
  return y;
}

float CarShape::Top(float z) const {
  float y;
  // Neighbouring stretches share their height at cowlZ and deckZ, so the line has no step there.
  if (z >= cowlZ)
    y = Lerp(cowlHeight, noseHeight, (z - cowlZ) / std::max(front - cowlZ, 0.01f));
  else if (z >= deckZ)
    y = Lerp(deckHeight, cowlHeight, (z - deckZ) / std::max(cowlZ - deckZ, 0.01f));
  else
    y = Lerp(tailHeight, deckHeight, (z - rear) / std::max(deckZ - rear, 0.01f));
  return y - Rounding(noseRound, z - (front - noseRound)) - Rounding(tailRound, (rear + tailRound) - z);
}

float CarShape::Roof(float z) const {
  // The profile as straight lines (windscreen, roof, rear window), its kinks rounded by
  // averaging it over a short stretch either side.
  const auto straight = [&](float at) {
    if (at >= roofFrontZ) return Lerp(roofHeight, Top(cowlZ), (at - roofFrontZ) / std::max(cowlZ - roofFrontZ, 0.01f));
    if (at <= roofRearZ) return Lerp(Top(deckZ), roofHeight, (at - deckZ) / std::max(roofRearZ - deckZ, 0.01f));
    // A slight arch along the roof.
    const float mid = (roofFrontZ + roofRearZ) * 0.5f, half = std::max((roofFrontZ - roofRearZ) * 0.5f, 0.01f);
    // t runs from -1 to 1 along the roof, so the crown is full in the middle and nothing at both
    // ends, where the sloping lines meet roofHeight.
    const float t = (at - mid) / half;
    return roofHeight + crown * (1.0f - t * t);
  };
  // The stretch shrinks to nothing towards deckZ and cowlZ, so averaging never reaches past them
  // and the roof still meets the body's top exactly there.
  const float reach = std::min({roofRound * 1.5f, z - deckZ, cowlZ - z});
  if (reach <= 0.0f) return straight(z);
  float sum = 0.0f;
  constexpr int kSamples = 9;
  // Evenly spaced from z - reach to z + reach, both included; i = 4 falls on z itself.
  for (int i = 0; i < kSamples; ++i)
    sum += straight(z - reach + 2.0f * reach * static_cast<float>(i) / static_cast<float>(kSamples - 1));
  return sum / static_cast<float>(kSamples);
}

CarShape CarShape::Load(const std::string& name) {
  CarShape s;
  // Set before anything can fail, so a fallback shape still carries the name asked for.
  s.name = name;
  const std::string path = "carshapes/" + name;
  if (!engine::Assets::Exists(path)) {
    engine::Log::Warning("car shape " + name + " not found: a saloon's used");
    return s;
  }
  const auto data = engine::Assets::LoadJson(path);
  if (!data || !data->is_object()) {
    engine::Log::Warning("car shape " + name + ": not an object, a saloon's used");
    return s;
  }
  // Each key points at the field it fills in s. A new numeric field needs an entry here, or the
  // loop below reports it as unknown.
  const std::pair<const char*, float*> numbers[] = {
      {"front", &s.front}, {"rear", &s.rear}, {"width", &s.width}, {"floor", &s.floor},
      {"noseHeight", &s.noseHeight}, {"cowlZ", &s.cowlZ}, {"cowlHeight", &s.cowlHeight}, {"deckZ", &s.deckZ},
      {"deckHeight", &s.deckHeight}, {"tailHeight", &s.tailHeight}, {"noseRound", &s.noseRound},
      {"tailRound", &s.tailRound}, {"underRound", &s.underRound}, {"planRound", &s.planRound},
      {"planRoundRear", &s.planRoundRear}, {"shoulderRound", &s.shoulderRound}, {"crown", &s.crown},
      {"roofFrontZ", &s.roofFrontZ}, {"roofRearZ", &s.roofRearZ}, {"roofHeight", &s.roofHeight},
      {"roofInset", &s.roofInset}, {"roofRound", &s.roofRound}, {"bPillarZ", &s.bPillarZ},
      {"sideGlassRearZ", &s.sideGlassRearZ}, {"doorFrontZ", &s.doorFrontZ}, {"doorRearZ", &s.doorRearZ},
      {"bedFrontZ", &s.bedFrontZ}, {"bedRearZ", &s.bedRearZ}, {"bedDepth", &s.bedDepth}, {"bedWall", &s.bedWall},
      {"axleFront", &s.axleFront}, {"axleRear", &s.axleRear}, {"wheelRadius", &s.wheelRadius},
      {"wheelHeight", &s.wheelHeight}, {"headLightHeight", &s.headLightHeight},
      {"tailLightHeight", &s.tailLightHeight}, {"headLightWidth", &s.headLightWidth},
      {"headLightTall", &s.headLightTall}, {"tailLightWidth", &s.tailLightWidth},
      {"tailLightTall", &s.tailLightTall}};
  for (const auto& [key, value] : data->items()) {
    if (key == "comment") continue;
    if (key == "bPillar") {
      if (value.is_boolean())
        s.bPillar = value.get<bool>();
      else
        engine::Log::Warning("car shape " + name + ": bPillar is not true or false");
      continue;
    }
    const auto it = std::find_if(std::begin(numbers), std::end(numbers), [&](const auto& n) { return key == n.first; });
    // A bad entry is skipped with a warning and its field keeps the default, while the rest still
    // load. The type is tested before the value is read, since get<float> throws on a string.
    if (it == std::end(numbers)) {
      engine::Log::Warning("car shape " + name + ": unknown field " + key);
    } else if (!value.is_number() || !std::isfinite(value.get<float>())) {
      engine::Log::Warning("car shape " + name + ": " + key + " is not a number");
    } else {
      *it->second = value.get<float>();
    }
  }
  // Keep the outline in one piece whatever the numbers say.
  s.width = std::max(s.width, 0.5f);
  // The rear stays and the front moves: rear -2.0 with front -1.5 gives front -1.0. This comes
  // first because the cowl's limits are measured from the front.
  if (s.front - s.rear < 1.0f) s.front = s.rear + 1.0f;
  s.cowlZ = std::clamp(s.cowlZ, s.rear + 0.2f, s.front - 0.2f);
  s.deckZ = std::clamp(s.deckZ, s.rear + 0.05f, s.cowlZ - 0.3f);
  s.roofFrontZ = std::clamp(s.roofFrontZ, s.deckZ + 0.1f, s.cowlZ - 0.05f);
  s.roofRearZ = std::clamp(s.roofRearZ, s.deckZ + 0.02f, s.roofFrontZ - 0.05f);
  return s;
}

} // namespace render
