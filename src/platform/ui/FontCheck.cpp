/*
 * Decides whether a font file can be baked by repeating the baker's reads with bounds checks. Run
 * reads the table directory and header fields, picks a character map, turns each requested code
 * point into a glyph, then checks that glyph's metrics and walks its outline, recursing through
 * compound parts. The reads share one sticky failure flag: the first failure stores its reason,
 * and a failing read yields 0, so code may make several reads before it looks at ok_. Table ranges
 * and the character map must be set before a glyph is looked up.
 */
#include "platform/ui/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>

namespace ui {
namespace {

using i64 = std::int64_t;

// Deepest chain of compound glyphs accepted (real fonts use one or two levels); the baker
// recurses once per level.
constexpr int kMaxCompoundDepth = 8;

// A half-open span of file offsets. Offsets are 64-bit so that sums of 32-bit values from the file
// cannot overflow; an end of 0 stands for an absent table or outline.
struct Range {
  i64 begin = 0, end = 0; // [begin, end) in the file
  bool Has(i64 at, i64 size) const { return at >= begin && size >= 0 && at + size <= end; }
};

// The box the points of a glyph's outline lie in, as the baker makes them (font units).
struct Extent {
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false; // the outline has points at all
  int height = 0;   // compound levels below this glyph
  void Add(int x, int y) {
    if (!any) {
      minX = maxX = x;
      minY = maxY = y;
      any = true;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

// Serves a single Run: ok_ never turns true again. The bytes are borrowed, so the vector must
// outlive the checker.
class Checker {
public:
  Checker(const std::vector<unsigned char>& file) : data_(file.data()), file_{0, static_cast<i64>(file.size())} {}

  bool Run(int first, int count) {
    if (file_.end < 12) return Fail("too short for a font");
    const std::uint32_t version = U32(0, file_);
    // TrueType outlines only: 1.0, "true", or the old '1\0\0\0'.
    if (version != 0x00010000u && version != 0x74727565u && version != 0x31000000u)
      return Fail(version == 0x4F54544Fu ? "CFF outlines are not supported" : "not a TrueType font");
    const int tables = U16(4, file_);
    // Table() indexes the directory entries directly, relying on this check that all of them lie
    // in the file.
    if (!file_.Has(12, i64(16) * tables)) return Fail("table directory leaves the file");
    const Range cmap = Table("cmap"), loca = Table("loca"), head = Table("head"), glyf = Table("glyf"),
                hhea = Table("hhea"), hmtx = Table("hmtx"), maxp = Table("maxp");
    if (!ok_) return false;
    if (!cmap.end || !loca.end || !head.end || !glyf.end || !hhea.end || !hmtx.end)
      return Fail("a required table is missing");
    loca_ = loca;
    glyf_ = glyf;
    hmtx_ = hmtx;
    numGlyphs_ = maxp.end ? U16(maxp.begin + 4, maxp) : 0xffff;
    indexToLocFormat_ = U16(head.begin + 50, head);
    if (!ok_) return false;
    if (indexToLocFormat_ > 1) return Fail("unknown glyph location format");
    const int ascent = S16(hhea.begin + 4, hhea), descent = S16(hhea.begin + 6, hhea);
    numLongMetrics_ = U16(hhea.begin + 34, hhea);
    if (!ok_) return false;
    // stb_truetype divides the requested pixel height by this difference to get its scale; 1900
    // and -500 give 2400.
    if (ascent - descent <= 0) return Fail("line height is not positive");
    // Metrics() uses the entry before this count for later glyphs, so zero would point before the
    // table.
    if (numLongMetrics_ == 0) return Fail("no horizontal metrics");
    if (!FindCharacterMap(cmap)) return false;

    // A set, because code points without a glyph all map to 0 and need checking once.
    std::set<int> glyphs;
    for (int cp = first; cp < first + count && ok_; ++cp) glyphs.insert(GlyphIndex(cp));
    for (int glyph : glyphs) {
      if (!ok_) break;
      Metrics(glyph);
      Extent e;
      if (ok_) Outline(glyph, 0, e);
      // The baker sizes a glyph's bitmap by the box in its header and rasterises the outline
      // into it: every point must lie inside that box.
      const Range g = ok_ ? GlyphBytes(glyph) : Range{};
      if (ok_ && g.end && e.any) {
        const int x0 = S16(g.begin + 2, g), y0 = S16(g.begin + 4, g), x1 = S16(g.begin + 6, g), y1 = S16(g.begin + 8, g);
        if (e.minX < x0 || e.maxX > x1 || e.minY < y0 || e.maxY > y1)
          Fail("glyph " + std::to_string(glyph) + " reaches outside its box");
      }
    }
    return ok_;
  }

  const std::string& Why() const { return why_; }

private:
  // Keeps the first reason, as zeros from a failed read can trigger further failures; returns
  // false so that callers can pass it on.
  bool Fail(const std::string& why) {
    if (ok_) why_ = why;
    ok_ = false;
    return false;
  }

  // Checked big-endian reads inside `r`; a read outside fails the check and yields 0.
  bool Need(i64 at, i64 size, const Range& r) {
    if (r.Has(at, size) && file_.Has(at, size)) return true;
    return Fail("a read at offset " + std::to_string(at) + " leaves its table");
  }
  std::uint8_t U8(i64 at, const Range& r) { return Need(at, 1, r) ? data_[at] : 0; }
  std::int8_t S8(i64 at, const Range& r) { return static_cast<std::int8_t>(U8(at, r)); }
  std::uint16_t U16(i64 at, const Range& r) {
    return Need(at, 2, r) ? static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]) : 0;
  }
  std::int16_t S16(i64 at, const Range& r) { return static_cast<std::int16_t>(U16(at, r)); }
  std::uint32_t U32(i64 at, const Range& r) {
    if (!Need(at, 4, r)) return 0;
    return std::uint32_t(data_[at]) << 24 | std::uint32_t(data_[at + 1]) << 16 | std::uint32_t(data_[at + 2]) << 8 |
           std::uint32_t(data_[at + 3]);
  }

  // The first directory entry with `tag` (as the baker looks it up), bounded by its length.
  Range Table(const char* tag) {
    const int tables = U16(4, file_);
    for (int i = 0; i < tables; ++i) {
      const i64 entry = 12 + i64(16) * i;
      if (data_[entry] == tag[0] && data_[entry + 1] == tag[1] && data_[entry + 2] == tag[2] &&
          data_[entry + 3] == tag[3]) {
        const i64 offset = U32(entry + 8, file_), length = U32(entry + 12, file_);
        // Refusing offset 0 means a table that was found has a non-zero end, which lets Run take
        // end 0 as missing.
        if (!file_.Has(offset, length) || offset == 0) {
          Fail(std::string("table ") + tag + " leaves the file");
          return {};
        }
        return Range{offset, offset + length};
      }
    }
    return {};
  }

  // The baker takes the last Unicode encoding record it understands.
  bool FindCharacterMap(const Range& cmap) {
    const int records = U16(cmap.begin + 2, cmap);
    std::uint32_t indexMap = 0;
    for (int i = 0; i < records && ok_; ++i) {
      const i64 record = cmap.begin + 4 + i64(8) * i;
      const int platform = U16(record, cmap);
      const int encoding = U16(record + 2, cmap);
      const std::uint32_t offset = U32(record + 4, cmap);
      // The baker adds in 32 bits.
      if (platform == 3 && (encoding == 1 || encoding == 10))
        indexMap = static_cast<std::uint32_t>(cmap.begin) + offset;
      else if (platform == 0)
        indexMap = static_cast<std::uint32_t>(cmap.begin) + offset;
    }
    if (!ok_) return false;
    if (indexMap == 0) return Fail("no Unicode character map");
    cmap_ = cmap;
    indexMap_ = indexMap;
    // The map's offset may have wrapped or point elsewhere; this read, bound to cmap, refuses it
    // if it lies outside the table.
    format_ = U16(indexMap_, cmap_);
    if (!ok_) return false;
    if (format_ != 0 && format_ != 4 && format_ != 6 && format_ != 12 && format_ != 13)
      return Fail("character map format " + std::to_string(format_) + " is not supported");
    return true;
  }

  // The glyph for a code point, reading what the baker's lookup reads.
  int GlyphIndex(int cp) {
    const i64 map = indexMap_;
    const Range& r = cmap_;
    if (format_ == 0) {
      const int bytes = U16(map + 2, r);
      return cp < bytes - 6 ? U8(map + 6 + cp, r) : 0;
    }
    if (format_ == 6) {
      const std::uint32_t first = U16(map + 6, r), count = U16(map + 8, r);
      if (std::uint32_t(cp) >= first && std::uint32_t(cp) < first + count) return U16(map + 10 + (cp - first) * 2, r);
      return 0;
    }
    if (format_ == 4) {
      // Segments are stored as parallel 16-bit arrays: end codes at 14, then after a 2-byte gap
      // start codes, deltas and range offsets. The search steps come from the file rather than
      // from segcount, because the baker follows them too and would read wherever they lead.
      const std::uint16_t segcount = U16(map + 6, r) >> 1;
      std::uint16_t searchRange = U16(map + 8, r) >> 1;
      std::uint16_t entrySelector = U16(map + 10, r);
      const std::uint16_t rangeShift = U16(map + 12, r) >> 1;
      const i64 endCount = map + 14;
      i64 search = endCount;
      if (cp > 0xffff) return 0;
      if (cp >= U16(search + rangeShift * 2, r)) search += rangeShift * 2;
      // Starts one entry before the candidates, so that each probe looks at the last entry of the
      // half being tested; the step back is undone after the loop.
      search -= 2;
      while (entrySelector && ok_) {
        searchRange >>= 1;
        const std::uint16_t end = U16(search + searchRange * 2, r);
        if (cp > end) search += searchRange * 2;
        --entrySelector;
      }
      search += 2;
      const auto item = static_cast<std::uint16_t>(static_cast<std::uint32_t>(search - endCount) >> 1);
      const std::uint16_t start = U16(map + 14 + segcount * 2 + 2 + 2 * item, r);
      const std::uint16_t last = U16(endCount + 2 * item, r);
      if (cp < start || cp > last) return 0;
      const std::uint16_t offset = U16(map + 14 + segcount * 6 + 2 + 2 * item, r);
      // The sum wraps to 16 bits: code point 65 with delta -29 gives glyph 36.
      if (offset == 0) return static_cast<std::uint16_t>(cp + S16(map + 14 + segcount * 4 + 2 + 2 * item, r));
      // A non-zero range offset counts from the position of its own array entry, so that position
      // is added back in.
      return U16(offset + (cp - start) * 2 + map + 14 + segcount * 6 + 2 + 2 * item, r);
    }
    // Formats 12 and 13: a binary search over groups.
    const std::uint32_t groups = U32(map + 12, r);
    std::int32_t low = 0, high = static_cast<std::int32_t>(groups);
    while (low < high && ok_) {
      const std::int32_t mid = low + ((high - low) >> 1);
      const std::uint32_t startChar = U32(map + 16 + i64(mid) * 12, r);
      const std::uint32_t endChar = U32(map + 16 + i64(mid) * 12 + 4, r);
      if (std::uint32_t(cp) < startChar) {
        high = mid;
      } else if (std::uint32_t(cp) > endChar) {
        low = mid + 1;
      } else {
        const std::uint32_t startGlyph = U32(map + 16 + i64(mid) * 12 + 8, r);
        // The baker returns this as an int.
        return static_cast<int>(format_ == 12 ? startGlyph + std::uint32_t(cp) - startChar : startGlyph);
      }
    }
    return 0;
  }

  // Advance and side bearing, as the baker reads them for every glyph it places.
  void Metrics(int glyph) {
    if (glyph < numLongMetrics_) {
      S16(hmtx_.begin + i64(4) * glyph, hmtx_);
      S16(hmtx_.begin + i64(4) * glyph + 2, hmtx_);
    } else {
      S16(hmtx_.begin + i64(4) * (numLongMetrics_ - 1), hmtx_);
      S16(hmtx_.begin + i64(4) * numLongMetrics_ + i64(2) * (glyph - numLongMetrics_), hmtx_);
    }
  }

  // The glyph's bytes in glyf, or an empty range when the glyph has no outline.
  Range GlyphBytes(int glyph) {
    if (glyph >= numGlyphs_) return {};
    i64 g1, g2;
    if (indexToLocFormat_ == 0) {
      // The short format stores offsets halved. Entry glyph + 1 marks where this glyph ends.
      g1 = glyf_.begin + i64(U16(loca_.begin + i64(glyph) * 2, loca_)) * 2;
      g2 = glyf_.begin + i64(U16(loca_.begin + i64(glyph) * 2 + 2, loca_)) * 2;
    } else {
      // The baker adds in 32 bits and keeps the result in an int.
      g1 = static_cast<std::int32_t>(static_cast<std::uint32_t>(glyf_.begin) + U32(loca_.begin + i64(glyph) * 4, loca_));
      g2 = static_cast<std::int32_t>(static_cast<std::uint32_t>(glyf_.begin) + U32(loca_.begin + i64(glyph) * 4 + 4, loca_));
    }
    // Equal offsets mean no outline; otherwise at least the 10 bytes of contour count and box must
    // be there.
    if (!ok_ || g1 == g2) return {};
    if (g1 < glyf_.begin || g2 > glyf_.end || g2 - g1 < 10) {
      Fail("glyph " + std::to_string(glyph) + " lies outside the glyph table");
      return {};
    }
    return Range{g1, g2};
  }

  // Walks the outline of `glyph` as the baker builds it; `e` receives its reach.
  void Outline(int glyph, int depth, Extent& e) {
    if (const auto it = done_.find(glyph); it != done_.end()) {
      e = it->second;
      if (depth + e.height > kMaxCompoundDepth) Fail("compound glyphs nest too deep");
      return;
    }
    if (depth > kMaxCompoundDepth) {
      Fail("compound glyphs nest too deep");
      return;
    }
    if (!open_.insert(glyph).second) {
      Fail("compound glyph " + std::to_string(glyph) + " contains itself");
      return;
    }
    const Range g = GlyphBytes(glyph);
    e = Extent{};
    if (ok_ && g.end) {
      const int x0 = S16(g.begin + 2, g), y0 = S16(g.begin + 4, g), x1 = S16(g.begin + 6, g), y1 = S16(g.begin + 8, g);
      if (ok_ && (x0 > x1 || y0 > y1)) Fail("glyph " + std::to_string(glyph) + " has an inverted box");
      const int contours = S16(g.begin, g);
      if (ok_ && contours > 0) SimpleOutline(g, contours, e);
      else if (ok_ && contours < 0) CompoundOutline(g, depth, e);
    }
    open_.erase(glyph);
    if (ok_) done_[glyph] = e;
  }

  void SimpleOutline(const Range& g, int contours, Extent& e) {
    const i64 endPts = g.begin + 10;
    int previous = -1;
    for (int k = 0; k < contours && ok_; ++k) {
      const int end = U16(endPts + i64(2) * k, g);
      // Each end is the index of a contour's last point; strict growth rules out empty contours
      // and makes n one more than the last end: ends 3 and 7 give 8 points.
      if (end <= previous) {
        Fail("contour ends are not increasing");
        return;
      }
      previous = end;
    }
    const int n = previous + 1;
    const int instructions = U16(endPts + i64(2) * contours, g);
    i64 p = endPts + i64(2) * contours + 2 + instructions;
    if (!ok_) return;
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(n));
    std::uint8_t flag = 0, repeat = 0;
    for (int i = 0; i < n && ok_; ++i) {
      if (repeat == 0) {
        flag = U8(p++, g);
        if (flag & 8) repeat = U8(p++, g);
      } else {
        --repeat;
      }
      flags[static_cast<std::size_t>(i)] = flag;
    }
    // The last contour must not be a lone off-curve point: the baker would look one point past
    // the end for its partner.
    const int lastStart = contours == 1 ? 0 : U16(endPts + i64(2) * (contours - 2), g) + 1;
    if (ok_ && lastStart == n - 1 && !(flags[static_cast<std::size_t>(n - 1)] & 1)) {
      Fail("a contour is a single off-curve point");
      return;
    }
    std::vector<int> coords[2];
    for (int axis = 0; axis < 2 && ok_; ++axis) {
      // All x deltas come before all y deltas, straight after the flags, so p must run on
      // unbroken. With the short bit the delta is one byte and the other bit its sign: flags 18
      // and byte 50 add 50 to x, flags 2 subtract it. Without the short bit, the other bit set
      // means unchanged with no bytes stored, and clear means a signed 16-bit delta.
      const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
      std::int32_t v = 0;
      for (int i = 0; i < n && ok_; ++i) {
        const std::uint8_t f = flags[static_cast<std::size_t>(i)];
        if (f & shortBit) {
          const std::int16_t d = U8(p++, g);
          v += (f & sameBit) ? d : -d;
        } else if (!(f & sameBit)) {
          v += S16(p, g);
          p += 2;
        }
        // The baker keeps each point in 16 bits.
        coords[axis].push_back(static_cast<std::int16_t>(v));
      }
    }
    // Every vertex the baker makes is a point or lies between two points.
    for (int i = 0; i < n && ok_; ++i) e.Add(coords[0][static_cast<std::size_t>(i)], coords[1][static_cast<std::size_t>(i)]);
  }

  void CompoundOutline(const Range& g, int depth, Extent& e) {
    i64 comp = g.begin + 10;
    bool more = true;
    while (more && ok_) {
      // Each part record holds flags, a glyph index, two offsets and an optional transform, whose
      // sizes depend on the flags, so `comp` must advance by exactly what was read.
      const std::uint16_t flags = U16(comp, g);
      const std::uint16_t part = U16(comp + 2, g);
      comp += 4;
      double mtx[6] = {1, 0, 0, 1, 0, 0};
      if (!(flags & 2)) {
        Fail("compound glyph placed by matching points");
        return;
      }
      if (flags & 1) {
        mtx[4] = S16(comp, g);
        mtx[5] = S16(comp + 2, g);
        comp += 4;
      } else {
        mtx[4] = S8(comp, g);
        mtx[5] = S8(comp + 1, g);
        comp += 2;
      }
      if (flags & (1 << 3)) {
        // Fixed point with 14 fraction bits: 8192 gives 0.5.
        mtx[0] = mtx[3] = S16(comp, g) / 16384.0;
        mtx[1] = mtx[2] = 0;
        comp += 2;
      } else if (flags & (1 << 6)) {
        mtx[0] = S16(comp, g) / 16384.0;
        mtx[1] = mtx[2] = 0;
        mtx[3] = S16(comp + 2, g) / 16384.0;
        comp += 4;
      } else if (flags & (1 << 7)) {
        mtx[0] = S16(comp, g) / 16384.0;
        mtx[1] = S16(comp + 2, g) / 16384.0;
        mtx[2] = S16(comp + 4, g) / 16384.0;
        mtx[3] = S16(comp + 6, g) / 16384.0;
        comp += 8;
      }
      if (!ok_) return;
      Extent pe;
      Outline(part, depth + 1, pe);
      if (!ok_) return;
      // The part's points placed as the baker places them (in float, then cut to 16 bits);
      // the transform is linear, so the corners of the part's box bound them.
      const float f[6] = {float(mtx[0]), float(mtx[1]), float(mtx[2]), float(mtx[3]), float(mtx[4]), float(mtx[5])};
      // m and n are the lengths of the transform's two coefficient pairs and scale the whole sum,
      // offset included, as the baker does. With a uniform scale of 0.5, x 1000 and offset 100
      // give 0.5 * (500 + 100) = 300.
      const float m = std::sqrt(f[0] * f[0] + f[1] * f[1]);
      const float n = std::sqrt(f[2] * f[2] + f[3] * f[3]);
      if (pe.any) {
        for (int corner = 0; corner < 4 && ok_; ++corner) {
          const float x = float(corner & 1 ? pe.maxX : pe.minX), y = float(corner & 2 ? pe.maxY : pe.minY);
          const float px = m * (f[0] * x + f[2] * y + f[4]);
          const float py = n * (f[1] * x + f[3] * y + f[5]);
          // Tested before the cast below, which is undefined for a float outside the 16-bit range;
          // the negated form also refuses NaN.
          if (!(std::abs(px) < 32767.0f) || !(std::abs(py) < 32767.0f)) {
            Fail("a compound glyph's part is placed out of range");
            return;
          }
          e.Add(static_cast<std::int16_t>(px), static_cast<std::int16_t>(py));
        }
      }
      // A simple glyph has height 0 and a compound one more than its deepest part; Outline() needs
      // this for glyphs it has already walked.
      e.height = std::max(e.height, pe.height + 1);
      more = flags & (1 << 5);
    }
  }

  const unsigned char* data_;
  Range file_;
  bool ok_ = true;
  std::string why_;
  Range loca_, glyf_, hmtx_, cmap_;
  int numGlyphs_ = 0, indexToLocFormat_ = 0, numLongMetrics_ = 0, format_ = 0;
  i64 indexMap_ = 0;
  std::map<int, Extent> done_;
  std::set<int> open_;
};

} // namespace

// `why` is written only on failure.
bool FontCheck::Usable(const std::vector<unsigned char>& file, int first, int count, std::string& why) {
  Checker checker(file);
  if (checker.Run(first, count)) return true;
  why = checker.Why();
  return false;
}

} // namespace ui
