/*
 * Answers geometry questions about a city, checks it, and moves it to and from JSON. Points on the
 * plan are glm::vec2 values whose y holds the world's z. The grid of road lines comes first: block
 * rectangles are computed by indexing columns and rows, so both FromJson and Validate stop when
 * ValidateGrid finds a problem. After that FromJson drops faulty blocks, buildings and ramps one
 * by one with a note, while Validate only reports them. Load logs the notes and falls back to a
 * generated city when no layout can be read.
 */
#include "platform/traffic/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include <glm/trigonometric.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/traffic/CityGenerator.h"

namespace traffic {
namespace {

using nlohmann::json;

constexpr float kMinBlockSize = 8; // kerb to kerb

// For messages only. A huge value is cut off at the buffer's end by snprintf and does not overrun
// it.
std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}

// Two decimals are plenty for a city and keep the file readable.
double Rounded(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// Reads an optional number; a value of the wrong kind is noted and the default kept.
void ReadNumber(const json& j, const char* key, float& out, std::vector<std::string>& problems, const std::string& where) {
  auto it = j.find(key);
  // An absent key is no problem and leaves out untouched, so callers put the default there first.
  if (it == j.end()) return;
  if (!it->is_number()) {
    problems.push_back(where + ": \"" + key + "\" is not a number");
    return;
  }
  const double v = it->get<double>();
  if (!std::isfinite(v)) {
    problems.push_back(where + ": \"" + key + "\" is not finite");
    return;
  }
  out = static_cast<float>(v);
}

// False means that out was not set, but only a value of the wrong kind is noted; an absent key is
// left for the caller to judge. A number written as 3.0 counts as a float and is refused.
bool ReadInt(const json& j, const char* key, int& out, std::vector<std::string>& problems, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_number_integer()) {
    problems.push_back(where + ": \"" + key + "\" is not an integer");
    return false;
  }
  out = it->get<int>();
  return true;
}

// Unlike ReadNumber, this treats an absent key as a problem. On a bad value out keeps the numbers
// before it, which does no harm as FromJson then gives up the whole layout.
bool ReadFloatList(const json& j, const char* key, std::vector<float>& out, std::vector<std::string>& problems) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) {
    problems.push_back(std::string("roads: \"") + key + "\" must be a list of numbers");
    return false;
  }
  out.clear();
  for (const json& v : *it) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
      problems.push_back(std::string("roads: \"") + key + "\" holds a value that is not a number");
      return false;
    }
    out.push_back(static_cast<float>(v.get<double>()));
  }
  return true;
}

bool Increasing(const std::vector<float>& v, float minGap) {
  for (std::size_t i = 1; i < v.size(); ++i)
    if (!(v[i] - v[i - 1] >= minGap)) return false;
  return true;
}

} // namespace

// FromJson compares "use" with these same words, so a change here must be made there as well.
const char* ToString(CityLayout::BlockUse use) { return use == CityLayout::BlockUse::Open ? "open" : "buildings"; }

// --- Queries -------------------------------------------------------------------------------------

CityLayout::Rect CityLayout::BlockBounds(int column, int row) const {
  // Columns and rows are road centre lines, so half a road is taken off each side: lines at 0 and
  // 62 with a 12 m road give a block from 6 to 56. The indices are not checked, and column + 1 and
  // row + 1 are read too, so the caller must pass a block inside the grid.
  const float h = roadWidth * 0.5f;
  return {{columns[column] + h, rows[row] + h}, {columns[column + 1] - h, rows[row + 1] - h}};
}

// The part of the block that buildings may use. With a 3 m sidewalk, a block from 6 to 56 leaves 9
// to 53.
CityLayout::Rect CityLayout::BlockInterior(int column, int row) const {
  Rect r = BlockBounds(column, row);
  r.min += glm::vec2(sidewalk);
  r.max -= glm::vec2(sidewalk);
  return r;
}

CityLayout::Rect CityLayout::Bounds() const {
  // front() and back() need at least one line in each direction, so a layout without roads gets a
  // default rectangle.
  if (columns.empty() || rows.empty()) return {};
  const float h = roadWidth * 0.5f;
  return {{columns.front() - h, rows.front() - h}, {columns.back() + h, rows.back() + h}};
}

// Null means that the layout lists no such block, which is allowed even for a cell inside the
// grid. The pointer leads into blocks and lasts only until that list changes.
const CityLayout::Block* CityLayout::BlockAt(int column, int row) const {
  for (const Block& b : blocks)
    if (b.column == column && b.row == row) return &b;
  return nullptr;
}

std::optional<glm::ivec2> CityLayout::BlockIndexAt(glm::vec2 p) const {
  // Counts the lines at or before the point and takes one off, which needs sorted lines. With
  // columns 0, 62 and 124, x = 70 has two lines before it and lands in column 1. A point before
  // the first line gives -1.
  const int c = static_cast<int>(std::upper_bound(columns.begin(), columns.end(), p.x) - columns.begin()) - 1;
  const int r = static_cast<int>(std::upper_bound(rows.begin(), rows.end(), p.y) - rows.begin()) - 1;
  if (c < 0 || r < 0 || c >= BlocksX() || r >= BlocksZ()) return std::nullopt;
  // A grid cell reaches from one road centre to the next, so a point in it may still be on a road;
  // such a point belongs to no block.
  if (!BlockBounds(c, r).Contains(p)) return std::nullopt;
  return glm::ivec2(c, r);
}

bool CityLayout::OnRoad(glm::vec2 p) const {
  const float h = roadWidth * 0.5f;
  // Each road is tested below as an endless strip, so without this a point far outside the city
  // but in line with a road would count.
  if (!Bounds().Contains(p)) return false;
  for (float x : columns)
    if (std::fabs(p.x - x) <= h) return true;
  for (float z : rows)
    if (std::fabs(p.y - z) <= h) return true;
  return false;
}

// The areas leave out the sidewalk, as BlockInterior does.
std::vector<CityLayout::OpenArea> CityLayout::OpenAreas() const {
  std::vector<OpenArea> out;
  for (const Block& b : blocks)
    if (b.use == BlockUse::Open) out.push_back({b.purpose, BlockInterior(b.column, b.row)});
  return out;
}

std::size_t CityLayout::BuildingCount() const {
  std::size_t n = 0;
  for (const Block& b : blocks) n += b.buildings.size();
  return n;
}

std::vector<glm::vec2> CityLayout::RampCorners(const Ramp& ramp) {
  const float a = glm::radians(ramp.heading);
  const glm::vec2 forward(std::sin(a), std::cos(a)); // heading 0 = +z, 90 = +x
  // At heading 0 forward is +z and right is +x; at 90 they are +x and -z. The corners come out in
  // order round the outline: back left, back right, front right, front left.
  const glm::vec2 right(forward.y, -forward.x);
  const glm::vec2 c(ramp.x, ramp.z);
  const glm::vec2 f = forward * (ramp.length * 0.5f), r = right * (ramp.width * 0.5f);
  return {c - f - r, c - f + r, c + f + r, c + f - r};
}

CityLayout::Spawn CityLayout::DefaultSpawn() const {
  Spawn s;
  // Without a full block there are no two lines to stand between, so the default spawn is
  // returned.
  if (BlocksX() < 1 || BlocksZ() < 1) return s;
  const int c = BlocksX() / 2;
  const int r = BlocksZ() / 2;
  // Northbound lanes sit east of the centre line (keep right, +x is to the right of +z).
  s.x = columns[c] + laneWidth * 0.5f;
  s.z = (rows[r] + rows[r + 1]) * 0.5f;
  s.heading = 0;
  return s;
}

// --- Validation ----------------------------------------------------------------------------------

std::vector<std::string> CityLayout::ValidateGrid() const {
  std::vector<std::string> problems;
  // These tests are written as negations so that a NaN is reported as well. Problems are
  // collected, not returned at the first, so one run shows them all.
  if (!(roadWidth > 0)) problems.push_back("roads: width must be positive");
  if (!(laneWidth > 0)) problems.push_back("roads: laneWidth must be positive");
  if (lanesPerDirection < 1) problems.push_back("roads: lanesPerDirection must be at least 1");
  else if (2.0f * static_cast<float>(lanesPerDirection) * laneWidth > roadWidth)
    problems.push_back("roads: " + std::to_string(2 * lanesPerDirection) + " lanes of " + Num(laneWidth) +
                       " m do not fit a road of " + Num(roadWidth) + " m");
  if (!(speedLimitKmh > 0)) problems.push_back("roads: speedLimit must be positive");
  if (!(sidewalk >= 0)) problems.push_back("sidewalk must not be negative");
  // Leaves at least 8 m between the sidewalks of a block: a 12 m road and 3 m sidewalks need 12 +
  // 6 + 8 = 26 m between lines. A negative sidewalk counts as 0 here, so that it cannot loosen the
  // rule.
  const float minGap = roadWidth + 2 * std::max(sidewalk, 0.0f) + kMinBlockSize;
  if (columns.size() < 2) problems.push_back("roads: at least two columns are needed");
  else if (!Increasing(columns, minGap))
    problems.push_back("roads: columns must increase by at least " + Num(minGap) + " m");
  if (rows.size() < 2) problems.push_back("roads: at least two rows are needed");
  else if (!Increasing(rows, minGap)) problems.push_back("roads: rows must increase by at least " + Num(minGap) + " m");
  return problems;
}

// An empty string means that the block is fine; CheckBuilding and CheckRamp answer in the same
// way.
std::string CityLayout::CheckBlock(const Block& b) const {
  const std::string where = "block (" + std::to_string(b.column) + ", " + std::to_string(b.row) + ")";
  if (b.column < 0 || b.row < 0 || b.column >= BlocksX() || b.row >= BlocksZ()) return where + " is outside the grid";
  if (b.use == BlockUse::Open && !b.buildings.empty()) return where + " is open but has buildings";
  return {};
}

// The block must have passed CheckBlock's grid test, because BlockInterior indexes the road lines
// without checking.
std::string CityLayout::CheckBuilding(const Block& b, const Building& g) const {
  const std::string where = "building at (" + Num(g.x) + ", " + Num(g.z) + ")";
  if (!(g.width > 0 && g.depth > 0 && g.height > 0)) return where + " has a size that is not positive";
  const Rect in = BlockInterior(b.column, b.row);
  const float hx = g.width * 0.5f, hz = g.depth * 0.5f;
  // Buildings are not rotated, so two opposite corners are enough to place the whole footprint.
  if (!(in.Contains({g.x - hx, g.z - hz}, 0.01f) && in.Contains({g.x + hx, g.z + hz}, 0.01f)))
    return where + " does not fit inside its block";
  return {};
}

std::string CityLayout::CheckRamp(const Ramp& r) const {
  const std::string where = "ramp at (" + Num(r.x) + ", " + Num(r.z) + ")";
  if (!(r.length > 0 && r.width > 0 && r.height > 0)) return where + " has a size that is not positive";
  // Traffic must never meet a ramp: every corner stands on one block, off the road.
  std::optional<glm::ivec2> first;
  // A block is a plain rectangle, so four corners inside the same one mean that the whole ramp is
  // inside. BlockIndexAt works from the kerbs, so a ramp may stand on the sidewalk.
  for (glm::vec2 corner : RampCorners(r)) {
    const auto block = BlockIndexAt(corner);
    if (!block) return where + " reaches onto a road or out of the city";
    if (first && *first != *block) return where + " spans two blocks";
    first = block;
    const Block* b = BlockAt(block->x, block->y);
    // A cell without a listed block counts as empty ground and may hold a ramp.
    if (b && !b->buildings.empty()) return where + " stands in a block with buildings";
  }
  return {};
}

std::vector<std::string> CityLayout::Validate() const {
  std::vector<std::string> problems = ValidateGrid();
  // The checks below index the road lines, so they can only run on a sound grid.
  if (!problems.empty()) return problems;
  std::set<std::pair<int, int>> seen;
  for (const Block& b : blocks) {
    if (std::string p = CheckBlock(b); !p.empty()) {
      problems.push_back(p);
      // Skips the buildings too, since a block outside the grid has no interior to test them
      // against.
      continue;
    }
    if (!seen.insert({b.column, b.row}).second)
      problems.push_back("block (" + std::to_string(b.column) + ", " + std::to_string(b.row) + ") is listed twice");
    for (const Building& g : b.buildings)
      if (std::string p = CheckBuilding(b, g); !p.empty()) problems.push_back(p);
  }
  for (const Ramp& r : ramps)
    if (std::string p = CheckRamp(r); !p.empty()) problems.push_back(p);
  if (!OnRoad({spawn.x, spawn.z})) problems.push_back("spawn is not on a road");
  return problems;
}

// --- Reading and writing -------------------------------------------------------------------------

std::optional<CityLayout> CityLayout::FromJson(const json& j, std::vector<std::string>& problems) {
  if (!j.is_object()) {
    problems.push_back("a city layout must be a JSON object");
    return std::nullopt;
  }
  CityLayout city;
  if (auto it = j.find("name"); it != j.end() && it->is_string()) city.name = it->get<std::string>();
  // A negative or fractional seed is passed over without a note and the default stays.
  if (auto it = j.find("seed"); it != j.end() && it->is_number_unsigned()) city.seed = it->get<std::uint64_t>();

  auto roads = j.find("roads");
  if (roads == j.end() || !roads->is_object()) {
    problems.push_back("\"roads\" is missing");
    return std::nullopt;
  }
  // Kept apart from problems because any entry here ends the reading, while entries in problems
  // may be mere notes on dropped parts.
  std::vector<std::string> gridProblems;
  ReadFloatList(*roads, "columns", city.columns, gridProblems);
  ReadFloatList(*roads, "rows", city.rows, gridProblems);
  ReadNumber(*roads, "width", city.roadWidth, gridProblems, "roads");
  ReadNumber(*roads, "laneWidth", city.laneWidth, gridProblems, "roads");
  ReadInt(*roads, "lanesPerDirection", city.lanesPerDirection, gridProblems, "roads");
  ReadNumber(*roads, "speedLimit", city.speedLimitKmh, gridProblems, "roads");
  ReadNumber(j, "sidewalk", city.sidewalk, gridProblems, "city");
  // The rules are checked only once all the values were read, so that a misread value does not
  // bring follow-on complaints about the default left in its place.
  if (gridProblems.empty()) gridProblems = city.ValidateGrid();
  if (!gridProblems.empty()) {
    problems.insert(problems.end(), gridProblems.begin(), gridProblems.end());
    return std::nullopt;
  }

  std::set<std::pair<int, int>> seen;
  if (auto it = j.find("blocks"); it != j.end()) {
    if (!it->is_array()) problems.push_back("\"blocks\" is not a list");
    else
      for (const json& jb : *it) {
        if (!jb.is_object()) {
          problems.push_back("a block entry is not an object");
          continue;
        }
        Block b;
        // Both are needed to place the block. A value of the wrong kind gives two notes: one from
        // ReadInt and the one below.
        if (!ReadInt(jb, "column", b.column, problems, "block") || !ReadInt(jb, "row", b.row, problems, "block")) {
          problems.push_back("a block entry has no column and row");
          continue;
        }
        const std::string where = "block (" + std::to_string(b.column) + ", " + std::to_string(b.row) + ")";
        if (auto use = jb.find("use"); use != jb.end()) {
          if (*use == "open") b.use = BlockUse::Open;
          else if (*use != "buildings") problems.push_back(where + ": unknown use, taken as buildings");
        }
        if (auto p = jb.find("purpose"); p != jb.end() && p->is_string()) b.purpose = p->get<std::string>();
        if (auto gs = jb.find("buildings"); gs != jb.end() && gs->is_array())
          for (const json& jg : *gs) {
            if (!jg.is_object()) {
              problems.push_back(where + ": a building entry is not an object");
              continue;
            }
            Building g;
            // A fresh list for each building, so one bad number costs that building and not its
            // block.
            std::vector<std::string> bad;
            ReadNumber(jg, "x", g.x, bad, where);
            ReadNumber(jg, "z", g.z, bad, where);
            ReadNumber(jg, "width", g.width, bad, where);
            ReadNumber(jg, "depth", g.depth, bad, where);
            ReadNumber(jg, "height", g.height, bad, where);
            if (!bad.empty()) {
              problems.insert(problems.end(), bad.begin(), bad.end());
              continue;
            }
            b.buildings.push_back(g);
          }
        // Comes after the buildings are read, because an open block that has any is refused, and
        // before seen is updated, so a dropped block does not claim its place from a later valid
        // entry.
        if (std::string p = city.CheckBlock(b); !p.empty()) {
          problems.push_back(p + "; dropped");
          continue;
        }
        if (!seen.insert({b.column, b.row}).second) {
          problems.push_back(where + " is listed twice; the second is dropped");
          continue;
        }
        // Fit is tested only now that the block is known to lie inside the grid.
        std::vector<Building> kept;
        for (const Building& g : b.buildings) {
          if (std::string p = city.CheckBuilding(b, g); !p.empty()) problems.push_back(p + "; dropped");
          else kept.push_back(g);
        }
        b.buildings = std::move(kept);
        city.blocks.push_back(std::move(b));
      }
  }

  // Must follow the blocks: CheckRamp looks them up to refuse a ramp among buildings.
  if (auto it = j.find("ramps"); it != j.end()) {
    if (!it->is_array()) problems.push_back("\"ramps\" is not a list");
    else
      for (const json& jr : *it) {
        if (!jr.is_object()) {
          problems.push_back("a ramp entry is not an object");
          continue;
        }
        Ramp r;
        std::vector<std::string> bad;
        ReadNumber(jr, "x", r.x, bad, "ramp");
        ReadNumber(jr, "z", r.z, bad, "ramp");
        ReadNumber(jr, "heading", r.heading, bad, "ramp");
        ReadNumber(jr, "length", r.length, bad, "ramp");
        ReadNumber(jr, "width", r.width, bad, "ramp");
        ReadNumber(jr, "height", r.height, bad, "ramp");
        // The placement is judged only when each number was readable, so a ramp is not also blamed
        // for a default value.
        if (bad.empty())
          if (std::string p = city.CheckRamp(r); !p.empty()) bad.push_back(p + "; dropped");
        if (!bad.empty()) {
          problems.insert(problems.end(), bad.begin(), bad.end());
          continue;
        }
        city.ramps.push_back(r);
      }
  }

  city.spawn = city.DefaultSpawn();
  if (auto it = j.find("spawn"); it != j.end() && it->is_object()) {
    // Starts from the default, so a spawn that gives only a heading keeps the default position.
    // One bad value or a place off the road discards the whole entry.
    Spawn s = city.spawn;
    std::vector<std::string> bad;
    ReadNumber(*it, "x", s.x, bad, "spawn");
    ReadNumber(*it, "z", s.z, bad, "spawn");
    ReadNumber(*it, "heading", s.heading, bad, "spawn");
    if (bad.empty() && !city.OnRoad({s.x, s.z})) bad.push_back("spawn is not on a road; the default is used");
    if (bad.empty()) city.spawn = s;
    problems.insert(problems.end(), bad.begin(), bad.end());
  }
  return city;
}

// The keys must match those read by FromJson. Values are rounded to two decimals, so a position
// read back can differ by up to 0.005 m.
json CityLayout::ToJson() const {
  json j;
  j["name"] = name;
  j["seed"] = seed;
  json roads;
  roads["columns"] = json::array();
  for (float x : columns) roads["columns"].push_back(Rounded(x));
  roads["rows"] = json::array();
  for (float z : rows) roads["rows"].push_back(Rounded(z));
  roads["width"] = Rounded(roadWidth);
  roads["lanesPerDirection"] = lanesPerDirection;
  roads["laneWidth"] = Rounded(laneWidth);
  roads["speedLimit"] = Rounded(speedLimitKmh);
  j["roads"] = roads;
  j["sidewalk"] = Rounded(sidewalk);
  j["blocks"] = json::array();
  for (const Block& b : blocks) {
    json jb = {{"column", b.column}, {"row", b.row}, {"use", ToString(b.use)}};
    if (!b.purpose.empty()) jb["purpose"] = b.purpose;
    // An open block is written without a list, in keeping with the rule that it has no buildings;
    // a building block gets one even when it is empty.
    if (b.use == BlockUse::Buildings) {
      jb["buildings"] = json::array();
      for (const Building& g : b.buildings)
        jb["buildings"].push_back({{"x", Rounded(g.x)}, {"z", Rounded(g.z)}, {"width", Rounded(g.width)},
                                   {"depth", Rounded(g.depth)}, {"height", Rounded(g.height)}});
    }
    j["blocks"].push_back(std::move(jb));
  }
  j["ramps"] = json::array();
  for (const Ramp& r : ramps)
    j["ramps"].push_back({{"x", Rounded(r.x)}, {"z", Rounded(r.z)}, {"heading", Rounded(r.heading)},
                          {"length", Rounded(r.length)}, {"width", Rounded(r.width)}, {"height", Rounded(r.height)}});
  j["spawn"] = {{"x", Rounded(spawn.x)}, {"z", Rounded(spawn.z)}, {"heading", Rounded(spawn.heading)}};
  return j;
}

// Returns a layout in every case. The fallback uses the default options and so their fixed seed,
// which makes it the same city each time.
CityLayout CityLayout::Load(const std::string& resourcePath) {
  std::vector<std::string> problems;
  std::optional<CityLayout> city;
  if (auto json = engine::Assets::LoadJson(resourcePath)) city = FromJson(*json, problems);
  else problems.push_back("the file is missing or unreadable");
  if (!city) {
    std::string text = "city layout " + resourcePath + " cannot be used (";
    // Only the first problem goes into the error; the others are not logged on this path.
    text += problems.empty() ? "no reason" : problems.front();
    text += "); using the generated city";
    engine::Log::Error(text);
    return CityGenerator::Generate(CityGenerator::Options{});
  }
  // The layout is used here, and these notes tell which of its parts were dropped or replaced by
  // defaults.
  for (const std::string& p : problems) engine::Log::Warning("city layout " + resourcePath + ": " + p);
  return *city;
}

} // namespace traffic
