// Font files and font names from data: a file that is not a font never reaches the baker, and a
// name never opens a file outside the assets or the fixed system fonts. Real files throughout.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/ui/DrawFont.h"
#include "support/TempAssets.h"
#include "support/TempDataFolder.h"

namespace {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Logged(const std::string& part) {
  for (const engine::LogLine& l : engine::Log::Lines())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

// Monospaced glyphs all advance alike; DejaVu Sans gives 'i' and 'W' very different widths.
bool DrawsMonospaced(const ui::DrawFont& f) { return f.GlyphFor('i').advance == f.GlyphFor('W').advance; }

class DrawFontFiles : public ::testing::Test {
protected:
  void SetUp() override {
    ui::DrawFont::Forget();
    engine::Log::Clear();
    ASSERT_FALSE(ReadAll(kSans).empty()) << "DejaVu Sans (fonts-dejavu-core) is needed";
  }
  void TearDown() override { ui::DrawFont::Forget(); }
  testsupport::TempDataFolder folder;
  testsupport::TempAssets assets{folder.path()};
};

} // namespace

// Each of these once crashed the game inside the font parser as soon as a text used it.
TEST_F(DrawFontFiles, BytesThatAreNotAFontDrawInTheDefaultFont) {
  const std::string sans = ReadAll(kSans);
  std::vector<std::pair<std::string, std::string>> files = {
      {"text", "This is not a font at all, just words.\n"},
      {"zeros", std::string(4096, '\0')},
      {"tiny", std::string("\x00\x01\x00", 3)},
      {"empty-tables", std::string("\x00\x01\x00\x00\x00\x40", 6) + std::string(64, '\xff')},
      {"cut", sans.substr(0, 2000)},
      {"headless", sans.substr(0, 12) + std::string(sans.size() - 12, '\0')},
  };
  // Byte-flipped copies of a real font, the kind of damage a bad download does.
  std::mt19937 rng(19);
  for (int copy = 0; copy < 40; ++copy) {
    std::string flipped = sans;
    for (int k = 0; k < 24; ++k) {
      // Most damage that matters sits in the tables' headers near the start of the file.
      const std::size_t limit = copy % 2 ? flipped.size() : 4096;
      flipped[std::uniform_int_distribution<std::size_t>(0, limit - 1)(rng)] ^= static_cast<char>(1 << (rng() % 8));
    }
    files.emplace_back("flipped" + std::to_string(copy), flipped);
  }
  const ui::DrawFont* fallback = ui::DrawFont::Find("", 14);
  ASSERT_NE(fallback, nullptr);
  int refused = 0;
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    assets.Write("fonts/" + name + ".ttf", bytes);
    const ui::DrawFont* f = ui::DrawFont::Find(name, 14);
    ASSERT_NE(f, nullptr);
    EXPECT_GT(f->Measure("Citydrive"), 0.0f);
    if (Logged("font " + name + " is not a usable TrueType font")) ++refused;
  }
  // Every file that is plainly not a font is refused with its log line.
  EXPECT_GE(refused, 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(Logged("font " + files[static_cast<std::size_t>(i)].first + " is not a usable TrueType font"))
        << files[static_cast<std::size_t>(i)].first;
}

// A glyph whose outline leaves the box its header gives: the baker sizes the glyph's bitmap by
// that box, and its rasteriser asserts (the sanitizer build stops) on an edge outside it.
TEST_F(DrawFontFiles, AGlyphReachingOutsideItsBoxIsRefused) {
  std::string font = ReadAll("fuzz/corpus/font/tiny.ttf");
  ASSERT_GT(font.size(), 12u) << "the seed font of the fuzz corpus is needed";
  auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(font[at]) << 8 | static_cast<unsigned char>(font[at + 1])); };
  auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
  std::size_t glyf = 0;
  for (unsigned i = 0; i < u16(4); ++i)
    if (font.compare(12 + 16 * i, 4, "glyf") == 0) glyf = u32(12 + 16 * i + 8);
  ASSERT_NE(glyf, 0u);
  assets.Write("fonts/Tiny.ttf", font);
  EXPECT_FALSE(Logged("font Tiny is not a usable"));
  ASSERT_NE(ui::DrawFont::Find("Tiny", 14), nullptr);
  EXPECT_FALSE(Logged("font Tiny is not a usable")) << "the seed font itself is sound";
  // The first glyph with an outline (the triangle, up to 600 units) starts the table; its box
  // is cut to 100 units high.
  font[glyf + 8] = 0;
  font[glyf + 9] = 100;
  assets.Write("fonts/Shrunk.ttf", font);
  EXPECT_NE(ui::DrawFont::Find("Shrunk", 14), nullptr);
  EXPECT_TRUE(Logged("font Shrunk is not a usable TrueType font (glyph 1 reaches outside its box)"));
}

TEST_F(DrawFontFiles, AGoodFontInTheAssetsIsUsed) {
  assets.Write("fonts/Mono.ttf", ReadAll(kMono));
  const ui::DrawFont* f = ui::DrawFont::Find("Mono", 14);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(DrawsMonospaced(*f));
  EXPECT_FALSE(DrawsMonospaced(*ui::DrawFont::Find("", 14)));
  // A system font of the fixed list, by its own name.
  EXPECT_TRUE(DrawsMonospaced(*ui::DrawFont::Find("DejaVuSansMono", 14)));
}

// A name from a scene file must not reach a file outside the assets: neither by path steps
// into the system folder's lookup, nor by a NUL that would cut the ".ttf" off the name.
TEST_F(DrawFontFiles, NamesThatLeaveTheAssetsAreRefused) {
  const std::filesystem::path outside = folder.path() / "outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "Mono.ttf", std::ios::binary) << ReadAll(kMono);
  std::ofstream(outside / "Mono", std::ios::binary) << ReadAll(kMono);
  // From the system font folder, enough steps up reach the root.
  const std::string up = "../../../../../../../../..";
  const std::string target = up + (outside / "Mono").string();
  const std::vector<std::string> names = {
      target,
      target + std::string(1, '\0'),
      std::string("DejaVuSansMono") + std::string(1, '\0') + "x",
      "../outside/Mono",
      "..",
      ".hidden",
      "sub\\Mono",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    const ui::DrawFont* f = ui::DrawFont::Find(name, 14);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(DrawsMonospaced(*f)) << "a file outside the assets was opened";
    EXPECT_FALSE(ui::DrawFont::NameAllowed(name));
  }
  EXPECT_TRUE(Logged("font name refused (not a plain name)"));
  // A symbolic link inside the assets that points outside is refused by the asset lookup.
  std::filesystem::create_directories(assets.path() / "fonts");
  std::filesystem::create_symlink(outside / "Mono.ttf", assets.path() / "fonts" / "Linked.ttf");
  EXPECT_FALSE(DrawsMonospaced(*ui::DrawFont::Find("Linked", 14)));
}

// Texts are measured at many sizes without baking them: the figures must be the baked font's to
// the last bit, or a 3D text would pick a size whose line then overflows.
TEST_F(DrawFontFiles, MeasuringWithoutBakingGivesTheBakedFiguresAndAReleasedAtlasComesBack) {
  const std::pair<std::string, int> cases[] = {{"", 14}, {"", 51}, {"DejaVuSans-Bold", 33}, {"Missing", 20}, {"", 300}};
  for (const auto& [name, size] : cases) {
    for (const char* text : {"Citydrive", "Ünïcödé and € signs", ""}) {
      float width = -1.0f, line = -1.0f;
      ASSERT_TRUE(ui::DrawFont::MeasureUnbaked(name, size, text, width, line)) << name;
      const ui::DrawFont* f = ui::DrawFont::Find(name, size);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(width, f->Measure(text)) << name << " " << size << " " << text;
      EXPECT_EQ(line, f->LineHeight()) << name << " " << size;
    }
  }
  const ui::DrawFont* f = ui::DrawFont::Find("DejaVuSans-Bold", 33);
  const std::vector<std::uint8_t> before = f->AtlasAlpha();
  f->ReleaseAtlas();
  EXPECT_FALSE(f->HoldsAtlas());
  EXPECT_EQ(f->AtlasAlpha(), before);
}
