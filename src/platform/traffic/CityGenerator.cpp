/*
 * Builds a whole CityLayout from one seeded random stream. Generate lays the road lines first,
 * since the block rectangles are derived from them, then picks the open blocks, fills the other
 * blocks with buildings, and last adds ramps and the spawn. The helpers share the same CityRandom,
 * so the order of draws is part of the result: adding, removing or moving one changes what follows
 * it for the same seed.
 */
#include "platform/traffic/CityGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/traffic/CityRandom.h"

namespace traffic {
namespace {

float Tenth(float v) { return std::round(v * 10.0f) / 10.0f; }

// Road centre lines: block sizes drawn whole metres, the grid centred on the origin.
std::vector<float> Lines(CityRandom& rng, int blocks, const CityGenerator::Options& o) {
  // Returns one more line than there are blocks. Sizes 50 and 60 with 12 m roads total 134, so the
  // lines are -67, -5 and 67; each gap is a block plus one road width, half a road at either side.
  std::vector<float> sizes;
  float total = 0;
  for (int i = 0; i < blocks; ++i) {
    sizes.push_back(std::round(rng.Range(o.minBlock, o.maxBlock)));
    total += sizes.back() + o.roadWidth;
  }
  std::vector<float> lines;
  float at = std::round(-total * 0.5f);
  lines.push_back(at);
  for (float s : sizes) {
    at += s + o.roadWidth;
    lines.push_back(at);
  }
  return lines;
}

// Splits a length into 1..3 lots.
std::vector<float> Lots(CityRandom& rng, float length) {
  // The upper limit on lots grows with the length: 50 m allows 2, and 66 m or more allows 3.
  const int n = std::clamp(static_cast<int>(length / 22.0f), 1, 3);
  const int count = rng.Range(1, n + 1);
  std::vector<float> cuts = {0};
  float left = length;
  for (int i = 0; i < count - 1; ++i) {
    // The share is worked out again from what is left, so an uneven cut is spread over the
    // remaining lots. For 50 m in two lots it is 25, and the cut falls between 20 and 30.
    const float share = left / static_cast<float>(count - i);
    const float cut = Tenth(share * rng.Range(0.8f, 1.2f));
    cuts.push_back(cuts.back() + cut);
    left -= cut;
  }
  // The last cut is the length itself, so the rounding of earlier cuts never leaves a gap or an
  // overhang at the end.
  cuts.push_back(length);
  return cuts;
}

void Buildings(CityRandom& rng, CityLayout& city, CityLayout::Block& block, const CityGenerator::Options& o) {
  const CityLayout::Rect in = city.BlockInterior(block.column, block.row);
  const std::vector<float> xs = Lots(rng, in.Size().x);
  const std::vector<float> zs = Lots(rng, in.Size().y);
  // Taller towers towards the middle of the city.
  const glm::vec2 centre = city.Bounds().Center();
  const float reach = glm::length(city.Bounds().Size()) * 0.5f;
  // 1 at the city's centre, falling towards 0 at its corners.
  const float nearness = 1.0f - std::min(1.0f, glm::length(in.Center() - centre) / reach);
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t k = 0; k + 1 < zs.size(); ++k) {
      if (rng.Chance(0.12f)) continue; // a yard or a small park
      // Half the gap is taken from each side of the lot, so neighbouring buildings stand at least
      // 1 m apart.
      const float gap = rng.Range(1.0f, 3.0f);
      CityLayout::Building g;
      const float x0 = in.min.x + xs[i] + gap * 0.5f, x1 = in.min.x + xs[i + 1] - gap * 0.5f;
      const float z0 = in.min.y + zs[k] + gap * 0.5f, z1 = in.min.y + zs[k + 1] - gap * 0.5f;
      // Keep the lot's edges exact so a building never pokes out of its block by rounding.
      g.width = std::floor((x1 - x0) * 10.0f) / 10.0f;
      g.depth = std::floor((z1 - z0) * 10.0f) / 10.0f;
      if (g.width < 4 || g.depth < 4) continue;
      g.x = Tenth((x0 + x1) * 0.5f);
      g.z = Tenth((z0 + z1) * 0.5f);
      // Rounding the centre can shift it towards an edge, so the size is capped at twice the
      // distance to the nearer edge. The second rounding down only shrinks it.
      g.width = std::min(g.width, 2.0f * std::min(g.x - in.min.x, in.max.x - g.x));
      g.depth = std::min(g.depth, 2.0f * std::min(g.z - in.min.y, in.max.y - g.z));
      g.width = std::floor(g.width * 10.0f) / 10.0f;
      g.depth = std::floor(g.depth * 10.0f) / 10.0f;
      // With heights 8 to 60 the ceiling is 60 at the centre and 8 + 52 * 0.25 = 21 at the far
      // corners.
      const float top = o.minHeight + (o.maxHeight - o.minHeight) * (0.25f + 0.75f * nearness);
      g.height = Tenth(rng.Range(o.minHeight, top));
      block.buildings.push_back(g);
    }
}

void Ramps(CityRandom& rng, CityLayout& city, const CityLayout::Block& park, int count) {
  const CityLayout::Rect in = city.BlockInterior(park.column, park.row);
  const bool alongX = in.Size().x >= in.Size().y;
  // Evenly spaced across the short side, all facing along the long side for a run-up.
  for (int i = 0; i < count; ++i) {
    CityLayout::Ramp r;
    r.length = Tenth(rng.Range(10.0f, 14.0f));
    r.width = Tenth(rng.Range(5.0f, 7.0f));
    r.height = Tenth(rng.Range(1.5f, 3.5f));
    // The middle of the ramp's equal strip: three ramps stand at 1/6, 1/2 and 5/6 of the short
    // side.
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    if (alongX) {
      r.heading = rng.Chance(0.5f) ? 90.0f : 270.0f;
      r.x = Tenth(in.Center().x + rng.Range(-0.15f, 0.15f) * in.Size().x);
      r.z = Tenth(in.min.y + t * in.Size().y);
    } else {
      r.heading = rng.Chance(0.5f) ? 0.0f : 180.0f;
      r.x = Tenth(in.min.x + t * in.Size().x);
      r.z = Tenth(in.Center().y + rng.Range(-0.15f, 0.15f) * in.Size().y);
    }
    // Across the short side the ramps must not overlap: narrow them to their share.
    const float share = (alongX ? in.Size().y : in.Size().x) / static_cast<float>(count) - 1.0f;
    r.width = std::min(r.width, Tenth(share));
    if (r.width > 1.0f) city.ramps.push_back(r);
  }
}

} // namespace

CityLayout CityGenerator::Generate(const Options& o) {
  CityRandom rng(o.seed);
  CityLayout city;
  city.name = "Generated city";
  city.seed = o.seed;
  city.roadWidth = o.roadWidth;
  city.laneWidth = o.laneWidth;
  city.lanesPerDirection = 1;
  city.sidewalk = o.sidewalk;
  city.speedLimitKmh = o.speedLimitKmh;
  city.columns = Lines(rng, std::max(1, o.blocksX), o);
  city.rows = Lines(rng, std::max(1, o.blocksZ), o);

  const int bx = city.BlocksX(), bz = city.BlocksZ();
  // Open blocks: off the central crossing (where the player starts), one per purpose, chosen
  // among distinct blocks; the drift pad takes the largest of its candidates.
  const char* purposes[] = {"drift", "parking", "stunt"};
  std::vector<glm::ivec2> open;
  const glm::ivec2 middle(bx / 2, bz / 2);
  for (const char* purpose : purposes) {
    (void)purpose;
    // The tries are bounded, as a small grid may have no block left; open then ends up shorter
    // than the list of purposes.
    for (int attempt = 0; attempt < 64; ++attempt) {
      glm::ivec2 b(rng.Range(0, bx), rng.Range(0, bz));
      // In an 8 by 8 grid the middle is (4, 4), which rules out columns and rows 3 to 5 together.
      // Grids of three or fewer blocks on a side skip this rule.
      const bool nearStart = std::abs(b.x - middle.x) <= 1 && std::abs(b.y - middle.y) <= 1 && bx > 3 && bz > 3;
      const bool taken = std::find(open.begin(), open.end(), b) != open.end();
      if (!taken && !nearStart) {
        open.push_back(b);
        break;
      }
    }
  }
  if (!open.empty()) {
    // The largest block becomes the drift pad.
    auto area = [&](glm::ivec2 b) { return city.BlockBounds(b.x, b.y).Size().x * city.BlockBounds(b.x, b.y).Size().y; };
    // Purposes are given out by position after the sort: largest drift, next parking, then stunt.
    // A stable sort keeps blocks of equal area in the order drawn, so the result stays repeatable.
    std::stable_sort(open.begin(), open.end(), [&](glm::ivec2 a, glm::ivec2 b) { return area(a) > area(b); });
  }

  for (int r = 0; r < bz; ++r)
    for (int c = 0; c < bx; ++c) {
      CityLayout::Block block;
      block.column = c;
      block.row = r;
      const auto it = std::find(open.begin(), open.end(), glm::ivec2(c, r));
      if (it != open.end()) {
        block.use = CityLayout::BlockUse::Open;
        block.purpose = purposes[it - open.begin()];
      } else {
        Buildings(rng, city, block, o);
      }
      city.blocks.push_back(std::move(block));
    }
  // Ramps adds to city.ramps and leaves city.blocks alone, so the reference b stays valid through
  // the loop.
  for (const CityLayout::Block& b : city.blocks)
    if (b.purpose == "stunt") Ramps(rng, city, b, o.rampCount);
  city.spawn = city.DefaultSpawn();
  return city;
}

} // namespace traffic
