#pragma once
// The pictures the city is drawn with, painted by the game itself once per run (and only when
// something draws): a facade atlas (for each of several building styles a row of upper-floor
// window bays and a row of ground-floor shops, and a row for roofs and plain surfaces), and
// seamless ground pictures (asphalt with repairs and cracks, paving slabs, grass) that repeat
// both ways, so a road or a sidewalk is one quad however long it is.
//
// Facade rows are one floor high and kBays window bays wide; the picture wraps sideways, so a
// wall maps a whole number of bays with u running on past 1.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Bitmap.h"

namespace traffic {

class CityTextures {
public:
  static constexpr const char* kFacades = "city/facades"; // names in the texture library
  static constexpr const char* kAsphalt = "city/asphalt";
  static constexpr const char* kPaving = "city/paving";
  static constexpr const char* kGrass = "city/grass";

  // --- Facades ---------------------------------------------------------------------------
  static constexpr int kStyles = 6;
  static constexpr int kBays = 4; // window bays across the picture
  // What one bay and one floor of a style measure on a building, in metres.
  static float BayWidth(int style);
  static float FloorHeight(int style);
  // The colour of a style's wall (for the parts of a building drawn in plain concrete).
  static glm::vec3 WallColour(int style);
  // The v range (bottom, top) of a style's row of upper floors or of its shops.
  static glm::vec2 FacadeRow(int style, bool shops);
  // The roof row: gravel on its left half, plain light concrete on its right half (tanks,
  // boxes, parapet caps); u ranges (min, max) of each, and the row's v range.
  static glm::vec2 RoofRow();
  static glm::vec2 RoofGravelU() { return {0.02f, 0.48f}; }
  static glm::vec2 RoofPlainU() { return {0.54f, 0.96f}; }

  // --- Ground ----------------------------------------------------------------------------
  // Each repeats both ways; how many metres of ground one repeat covers.
  static constexpr float kAsphaltMetres = 16.0f;
  static constexpr float kPavingMetres = 4.0f;
  static constexpr float kGrassMetres = 6.0f;

  // The pictures (same seed, same pixels).
  static render::Bitmap PaintFacades(std::uint32_t seed);
  static render::Bitmap PaintAsphalt(std::uint32_t seed);
  static render::Bitmap PaintPaving(std::uint32_t seed);
  static render::Bitmap PaintGrass(std::uint32_t seed);
  // Puts them all into the texture library (each painted once a run, the first time they are
  // needed unless PaintAhead has them ready).
  static void Ensure();
  // Starts painting them on a thread of their own (a game with a window calls it at start, so
  // entering the city does not wait for the brush), block-compressed there too (see
  // render::Texture::CompressAhead), so their upload only hands the blocks over. Calling it
  // again does nothing.
  static void PaintAhead();
};

} // namespace traffic
