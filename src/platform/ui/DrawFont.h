#pragma once
// A TrueType font baked at one pixel size into an alpha atlas (stb_truetype), for drawing
// texts. Fonts are named like Text::font: empty is the game's default (DejaVu Sans); a name is
// assets/fonts/<name>.ttf, else the system's DejaVu file of that name ("DejaVuSans-Bold", from a
// fixed list). Every file is checked before baking: one that is not a font is refused.
// Latin-1 is baked; other characters draw as '?'.
//
// Memory: a font file is read when a size is baked and let go after (only its glyph widths and
// line metrics stay, a few hundred numbers); an atlas whose coverage the GL holds can let its
// copy go (ReleaseAtlas) and bakes it again when it is next read.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace ui {

class DrawFont {
public:
  struct Glyph {
    glm::vec2 min, max;     // quad relative to the pen on the baseline (y up)
    glm::vec2 uvMin, uvMax; // in the atlas (v up)
    float advance = 0.0f;
  };

  // The font at `pixelSize` (made on first use, then kept). A name that is refused, missing or
  // not a usable font draws in the default font (logged once); null only when the default
  // font itself cannot be had.
  static const DrawFont* Find(const std::string& name, int pixelSize);
  // A font name is a plain file name: no NUL or control characters, no '/', '\\' or ':', not
  // starting with '.'; empty is the default font.
  static bool NameAllowed(const std::string& name);
  // Bakes font bytes (checked first); null with the reason when they are not a usable font.
  static std::unique_ptr<DrawFont> Make(const std::vector<unsigned char>& file, int pixelSize, std::string& why);
  // The width of one line of `text` and the line height in the font Find(name, pixelSize) gives,
  // exactly as it measures them, without baking its atlas (for trying many sizes). False when no
  // font can be had.
  static bool MeasureUnbaked(const std::string& name, int pixelSize, std::string_view text, float& width,
                             float& lineHeight);
  static void Forget();

  const std::string& AtlasKey() const { return key_; }
  int AtlasWidth() const { return width_; }
  int AtlasHeight() const { return height_; }
  // Coverage per texel, rows from the bottom (baked again if it was let go).
  const std::vector<std::uint8_t>& AtlasAlpha() const;
  // Lets the atlas's coverage go (the GL has its own copy); the next AtlasAlpha() bakes it again
  // from the font file. A font made from bytes (Make) keeps it.
  void ReleaseAtlas() const;
  bool HoldsAtlas() const { return alpha_ != nullptr; }

  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; } // negative
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }
  const Glyph& GlyphFor(std::uint32_t codePoint) const;
  // Width of one line of UTF-8 text.
  float Measure(std::string_view text) const;

  // Code points of UTF-8 text (bad bytes become U+FFFD).
  static std::vector<std::uint32_t> Decode(std::string_view text);

private:
  bool Bake(const std::vector<unsigned char>& file, int pixelSize);

  std::string key_;
  std::string fileName_;   // the font name whose file baked the atlas (for baking it again)
  int pixelSize_ = 0;
  bool rebakable_ = false; // made by Find: the file can be read again
  int width_ = 0, height_ = 0;
  // Shared with the copies a name that falls back to the default font makes.
  mutable std::shared_ptr<const std::vector<std::uint8_t>> alpha_;
  std::vector<Glyph> glyphs_; // code points 32..255
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

} // namespace ui
