#pragma once
// The city as data: a grid of two-way roads (x positions of the roads running along z, z
// positions of the roads running along x), the blocks between them with their buildings or
// their open use (drift pad, car park, stunt park), ramps, and the default spawn point.
// Ground is the plane y = 0; +z is north, +x east; traffic keeps to the right.
//
// File format (assets/city/*.json, loaded by resource path, e.g. "city/City"):
//   {
//     "name": "Downtown", "seed": 7,
//     "roads": {"columns": [x0, x1, ...], "rows": [z0, z1, ...], "width": 12,
//               "lanesPerDirection": 1, "laneWidth": 3.5, "speedLimit": 50},   // km/h
//     "sidewalk": 2,
//     "blocks": [{"column": 0, "row": 0, "use": "buildings",
//                 "buildings": [{"x": .., "z": .., "width": .., "depth": .., "height": ..}]},
//                {"column": 3, "row": 4, "use": "open", "purpose": "drift"}],
//     "ramps": [{"x": .., "z": .., "heading": 90, "length": 12, "width": 6, "height": 2.5}],
//     "spawn": {"x": .., "z": .., "heading": 0}
//   }
// Block (c, r) lies between columns c, c+1 and rows r, r+1; a block the file does not list is
// an empty lot. Building x/z are centres, width runs along x and depth along z. A ramp rises
// from 0 to `height` over `length` along its heading (degrees, 0 = +z, 90 = +x).
//
// Missing values take their defaults. A bad entry (a building outside its block, a ramp on a
// road, ...) is dropped with a warning; a broken road grid or unreadable file makes Load log an
// error and fall back to the generated default city.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace traffic {

class CityLayout {
public:
  enum class BlockUse { Buildings, Open };

  struct Building {
    float x = 0, z = 0;
    float width = 10, depth = 10, height = 10;
  };
  struct Block {
    int column = 0, row = 0;
    BlockUse use = BlockUse::Buildings;
    std::string purpose; // open blocks: "drift", "parking", "stunt", ...
    std::vector<Building> buildings;
  };
  struct Ramp {
    float x = 0, z = 0;
    float heading = 0; // degrees about +y, 0 = +z
    float length = 12, width = 6, height = 2.5f;
  };
  struct Spawn {
    float x = 0, z = 0;
    float heading = 0;
  };
  // Axis-aligned rectangle on the ground (x, z).
  struct Rect {
    glm::vec2 min{0.0f}, max{0.0f};
    bool Contains(glm::vec2 p, float margin = 0) const {
      return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin && p.y <= max.y + margin;
    }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
  };
  struct OpenArea {
    std::string purpose;
    Rect bounds;
  };

  static constexpr const char* kDefaultPath = "city/City";

  std::string name = "City";
  std::uint64_t seed = 0;
  std::vector<float> columns; // x of each road running along z, increasing
  std::vector<float> rows;    // z of each road running along x, increasing
  float roadWidth = 12;
  int lanesPerDirection = 1;
  float laneWidth = 3.5f;
  float speedLimitKmh = 50;
  float sidewalk = 2;
  std::vector<Block> blocks;
  std::vector<Ramp> ramps;
  Spawn spawn;

  // --- Queries ---------------------------------------------------------------------------------
  int BlocksX() const { return columns.size() < 2 ? 0 : static_cast<int>(columns.size()) - 1; }
  int BlocksZ() const { return rows.size() < 2 ? 0 : static_cast<int>(rows.size()) - 1; }
  // Kerb to kerb: the block's ground between the road edges (sidewalk included).
  Rect BlockBounds(int column, int row) const;
  // The part of a block buildings may stand on (inside the sidewalk).
  Rect BlockInterior(int column, int row) const;
  // The whole city: outer roads included.
  Rect Bounds() const;
  const Block* BlockAt(int column, int row) const;
  // Column and row of the block containing p, if p is on a block rather than a road.
  std::optional<glm::ivec2> BlockIndexAt(glm::vec2 p) const;
  bool OnRoad(glm::vec2 p) const;
  std::vector<OpenArea> OpenAreas() const;
  std::size_t BuildingCount() const;
  // The four ground corners of a ramp (x, z), starting at its low edge.
  static std::vector<glm::vec2> RampCorners(const Ramp& ramp);

  // --- Data ------------------------------------------------------------------------------------
  // Everything wrong with this layout, one line per problem; empty when it is sound.
  std::vector<std::string> Validate() const;
  // Reads a layout. Bad entries are dropped (each one noted in `problems`); a broken road grid
  // or a value of the wrong kind at the top gives nothing.
  static std::optional<CityLayout> FromJson(const nlohmann::json& json, std::vector<std::string>& problems);
  nlohmann::json ToJson() const;
  // The layout at a resource path; on any structural problem, an error line and the generated
  // default city. Dropped entries are logged as warnings.
  static CityLayout Load(const std::string& resourcePath = kDefaultPath);
  // A spawn on the first lane heading north nearest the city's centre.
  Spawn DefaultSpawn() const;

private:
  std::vector<std::string> ValidateGrid() const;
  std::string CheckBlock(const Block& block) const;
  std::string CheckBuilding(const Block& block, const Building& building) const;
  std::string CheckRamp(const Ramp& ramp) const;
};

const char* ToString(CityLayout::BlockUse use);

} // namespace traffic
