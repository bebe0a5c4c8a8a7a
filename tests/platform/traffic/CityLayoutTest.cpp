// The city layout: the shipped city loads clean, the generator repeats itself for a seed and
// makes a sound city, and bad data is dropped entry by entry or, when the road grid itself is
// broken, replaced by the generated city with an error line.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/engine/Log.h"
#include "platform/traffic/CityGenerator.h"
#include "platform/traffic/CityLayout.h"
#include "support/TempAssets.h"
#include "support/TempDataFolder.h"

namespace {

using traffic::CityGenerator;
using traffic::CityLayout;
using nlohmann::json;

// These tests judge layouts by two kinds of evidence: the JSON a city writes out, which stands in
// for comparing cities field by field, and the lines left in the engine's shared log. The log is
// therefore cleared before each load whose messages matter, or lines from an earlier load would be
// counted. Layouts come from the shipped asset, straight from the generator, or from a generated
// city whose JSON is spoiled, written to a temporary asset folder and loaded again.
bool HasLevel(engine::LogLevel level) {
  for (const auto& line : engine::Log::Lines())
    if (line.level == level) return true;
  return false;
}

TEST(CityLayout, ShippedCityLoadsCleanWithEveryKindOfPlace) {
  engine::Log::Clear();
  const CityLayout city = CityLayout::Load(CityLayout::kDefaultPath);
  EXPECT_FALSE(HasLevel(engine::LogLevel::Warning));
  EXPECT_FALSE(HasLevel(engine::LogLevel::Error));
  EXPECT_TRUE(city.Validate().empty());
  EXPECT_GE(city.BlocksX(), 8);
  EXPECT_GE(city.BlocksZ(), 8);
  EXPECT_GT(city.BuildingCount(), 100u);
  EXPECT_GE(city.ramps.size(), 3u);
  // A set, so several areas may share a purpose, but a missing purpose or a fourth one fails the
  // comparison below.
  std::set<std::string> purposes;
  for (const auto& area : city.OpenAreas()) purposes.insert(area.purpose);
  EXPECT_EQ(purposes, (std::set<std::string>{"drift", "parking", "stunt"}));
  EXPECT_TRUE(city.OnRoad({city.spawn.x, city.spawn.z}));
}

// Repeatability is checked on one seed, with a neighbouring seed to show that the seed matters at
// all; soundness is then checked over a run of seeds and grid sizes.
TEST(CityGenerator, SameSeedSameCityAndEverySeedGivesASoundOne) {
  CityGenerator::Options options;
  options.seed = 11;
  const json a = CityGenerator::Generate(options).ToJson();
  EXPECT_EQ(a, CityGenerator::Generate(options).ToJson());
  options.seed = 12;
  EXPECT_NE(a, CityGenerator::Generate(options).ToJson());

  for (std::uint64_t seed = 1; seed <= 25; ++seed) {
    options.seed = seed;
    // The two remainders pair every width from 8 to 10 with both depths, 8 and 9, within six
    // seeds: seed 5 gives 10 by 9, seed 6 gives 8 by 8.
    options.blocksX = 8 + static_cast<int>(seed % 3);
    options.blocksZ = 8 + static_cast<int>(seed % 2);
    const CityLayout city = CityGenerator::Generate(options);
    const auto problems = city.Validate();
    // The message is built only when the expectation fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << "seed " << seed << ": " << problems.front();
    EXPECT_EQ(city.BlocksX(), options.blocksX);
    EXPECT_EQ(city.BlocksZ(), options.blocksZ);
    EXPECT_EQ(city.OpenAreas().size(), 3u) << "seed " << seed;
    EXPECT_EQ(city.ramps.size(), 3u) << "seed " << seed;
    // Written and read back, the city is the same.
    std::vector<std::string> readProblems;
    const auto back = CityLayout::FromJson(city.ToJson(), readProblems);
    // Must stop the test here, since the lines below dereference the result.
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(readProblems.empty());
    EXPECT_EQ(back->ToJson(), city.ToJson()) << "seed " << seed;
  }
}

// One way to spoil a good layout and what loading it must then do. A row that falls back needs a
// non-null `logged`; one that does not needs `holds`, which is called without a check.
struct BadData {
  const char* what;
  std::function<void(json&)> spoil;
  bool fallsBack;         // the whole layout is replaced by the generated city
  // Null in a row that keeps its layout means that not even a warning may be logged.
  const char* logged;     // part of the line that says why
  std::function<bool(const CityLayout&)> holds = nullptr; // what is kept otherwise
};

TEST(CityLayout, BadDataIsDroppedOrReplacedWithALogLine) {
  testsupport::TempDataFolder folder;
  testsupport::TempAssets assets(folder.path());
  CityGenerator::Options options;
  options.seed = 5;
  const CityLayout good = CityGenerator::Generate(options);
  const std::size_t buildings = good.BuildingCount();
  // The replacement city comes from default options, not from the seed 5 used for the good one.
  const CityLayout fallback = CityGenerator::Generate(CityGenerator::Options{});
  // Also used as an index into the JSON's "blocks", so it relies on ToJson writing blocks in the
  // order of the vector, and on some block having a building.
  std::size_t built = 0; // the first block with buildings
  while (good.blocks[built].buildings.empty()) ++built;

  // Counts show that only the bad entry went: a dropped building or ramp leaves one fewer, while
  // the repeated block brings n up to n + 1 and dropping it gives n again. BlockBounds is flat, so
  // its centre's y is the city's z.
  const std::vector<BadData> cases = {
      {"not an object", [](json& j) { j = json::array(); }, true, "JSON object"},
      {"no roads", [](json& j) { j.erase("roads"); }, true, "\"roads\" is missing"},
      {"rows out of order", [](json& j) { std::swap(j["roads"]["rows"][1], j["roads"]["rows"][2]); }, true, "rows must increase"},
      {"a column is text", [](json& j) { j["roads"]["columns"][0] = "west"; }, true, "not a number"},
      {"lanes wider than the road", [](json& j) { j["roads"]["lanesPerDirection"] = 3; }, true, "do not fit"},
      {"a single column", [](json& j) { j["roads"]["columns"] = json::array({0.0}); }, true, "at least two columns"},
      {"building outside its block",
       [built](json& j) { j["blocks"][built]["buildings"][0]["x"] = 10000.0; }, false, "does not fit inside its block",
       [buildings](const CityLayout& c) { return c.BuildingCount() == buildings - 1; }},
      {"building of no height",
       [built](json& j) { j["blocks"][built]["buildings"][0]["height"] = 0.0; }, false, "not positive",
       [buildings](const CityLayout& c) { return c.BuildingCount() == buildings - 1; }},
      {"block outside the grid",
       [](json& j) { j["blocks"][0]["column"] = 40; }, false, "outside the grid",
       [&good](const CityLayout& c) { return c.blocks.size() == good.blocks.size() - 1; }},
      {"block listed twice",
       [](json& j) { j["blocks"].push_back(j["blocks"][0]); }, false, "listed twice",
       [&good](const CityLayout& c) { return c.blocks.size() == good.blocks.size(); }},
      {"ramp on a road",
       [&good](json& j) { j["ramps"][0]["x"] = good.columns[1]; j["ramps"][0]["z"] = good.rows[1] + 30; }, false, "onto a road",
       [&good](const CityLayout& c) { return c.ramps.size() == good.ramps.size() - 1; }},
      {"spawn inside a building",
       [&good](json& j) { j["spawn"]["x"] = good.BlockBounds(0, 0).Center().x; j["spawn"]["z"] = good.BlockBounds(0, 0).Center().y; },
       false, "spawn is not on a road",
       [&good](const CityLayout& c) { return c.spawn.x == good.DefaultSpawn().x && c.spawn.z == good.DefaultSpawn().z; }},
      {"missing optional values take defaults",
       [](json& j) { j["roads"].erase("laneWidth"); j["roads"].erase("speedLimit"); j.erase("ramps"); }, false, nullptr,
       [](const CityLayout& c) { return c.laneWidth == 3.5f && c.speedLimitKmh == 50.0f && c.ramps.empty(); }},
  };
  for (const BadData& bad : cases) {
    SCOPED_TRACE(bad.what);
    // A fresh copy for each row, so damage from one case does not carry into the next.
    json j = good.ToJson();
    bad.spoil(j);
    // Each round overwrites the same asset, so Load has to read the file anew every time; the path
    // it takes leaves out ".json".
    assets.Write("city/Bad.json", j.dump());
    engine::Log::Clear();
    const CityLayout city = CityLayout::Load("city/Bad");
    if (bad.fallsBack) {
      EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, bad.logged));
      EXPECT_EQ(city.ToJson(), fallback.ToJson());
    } else {
      // An error line marks a full replacement, so a layout that is merely trimmed may log
      // warnings only.
      EXPECT_FALSE(HasLevel(engine::LogLevel::Error));
      if (bad.logged) {
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, bad.logged));
      } else {
        EXPECT_FALSE(HasLevel(engine::LogLevel::Warning));
      }
      // What remains after dropping must be sound as a whole, not just lack the bad entry.
      EXPECT_TRUE(city.Validate().empty());
      EXPECT_TRUE(bad.holds(city));
    }
  }

  engine::Log::Clear();
  // Cut off after the colon, so the parser itself fails, unlike the "not an object" row, which is
  // valid JSON of the wrong kind.
  assets.Write("city/Broken.json", "{ \"roads\": ");
  EXPECT_EQ(CityLayout::Load("city/Broken").ToJson(), fallback.ToJson());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "cannot be used"));
  engine::Log::Clear();
  // Nothing was written under this name, so this covers the failure to read, before any parsing.
  EXPECT_EQ(CityLayout::Load("city/Missing").ToJson(), fallback.ToJson());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "missing or unreadable"));
}

} // namespace
