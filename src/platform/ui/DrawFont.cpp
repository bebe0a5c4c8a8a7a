#include "platform/ui/DrawFont.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/ui/FontCheck.h"

namespace ui {

namespace {

constexpr int kFirst = 32;
constexpr int kCount = 256 - kFirst;
constexpr const char* kDefaultName = "DejaVuSans";
const char* const kSystemFolder = "/usr/share/fonts/truetype/dejavu/";
// The system fonts a name may stand for: the DejaVu family's files, by their own names. Nothing
// else outside the assets is ever opened for a font.
constexpr const char* kSystemFonts[] = {
    "DejaVuSans",          "DejaVuSans-Bold",          "DejaVuSans-Oblique",     "DejaVuSans-BoldOblique",
    "DejaVuSansMono",      "DejaVuSansMono-Bold",      "DejaVuSansMono-Oblique", "DejaVuSansMono-BoldOblique",
    "DejaVuSerif",         "DejaVuSerif-Bold",         "DejaVuSerif-Italic",     "DejaVuSerif-BoldItalic",
    "DejaVuSansCondensed", "DejaVuSansCondensed-Bold", "DejaVuSerifCondensed",   "DejaVuSerifCondensed-Bold",
};

std::map<std::string, std::unique_ptr<DrawFont>>& Fonts() {
  static std::map<std::string, std::unique_ptr<DrawFont>> fonts;
  return fonts;
}

// What is known of a font name once its file was read: where the file is, and its glyph
// widths and line metrics in font units (so texts can be measured at any size without baking
// it). The bytes themselves are read again for each size baked, and let go after.
struct Face {
  bool usable = false;
  std::filesystem::path path;
  int ascent = 0, descent = 0, gap = 0;
  std::array<int, kCount> advance{};
};

std::map<std::string, Face>& Faces() {
  static std::map<std::string, Face> faces;
  return faces;
}

std::string Shown(const std::string& name) {
  std::string out;
  for (char c : name) out += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
  return out;
}

bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

// The font for a name: assets/fonts/<name>.ttf, else the system font of that name from the
// fixed list. Not usable when there is none, when the name is not a plain file name, or when the
// bytes are not a font the baker can read safely (each logged once per name).
const Face& FaceFor(const std::string& name) {
  auto& faces = Faces();
  if (auto it = faces.find(name); it != faces.end()) return it->second;
  Face& face = faces[name];
  const std::string shown = name.empty() ? kDefaultName : Shown(name);
  if (!DrawFont::NameAllowed(name)) {
    engine::Log::Warning("font name refused (not a plain name): " + shown);
    return face;
  }
  std::optional<std::filesystem::path> path;
  if (!name.empty()) path = engine::Assets::Resolve("fonts/" + name, ".ttf");
  if (!path) {
    const std::string system = name.empty() ? kDefaultName : name;
    for (const char* known : kSystemFonts)
      if (system == known) path = std::filesystem::path(kSystemFolder) / (system + ".ttf");
  }
  std::vector<unsigned char> bytes;
  if (!path || !ReadFile(*path, bytes)) {
    engine::Log::Warning("font not found: " + shown);
    return face;
  }
  std::string why;
  stbtt_fontinfo info;
  if (!FontCheck::Usable(bytes, kFirst, kCount, why)) {
    engine::Log::Error("font " + shown + " is not a usable TrueType font (" + why + "); not used");
    return face;
  }
  if (!stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    engine::Log::Error("font " + shown + " is not a usable TrueType font; not used");
    return face;
  }
  stbtt_GetFontVMetrics(&info, &face.ascent, &face.descent, &face.gap);
  if (face.ascent - face.descent == 0) {
    engine::Log::Error("font " + shown + " is not a usable TrueType font (no line height); not used");
    return face;
  }
  for (int i = 0; i < kCount; ++i) {
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&info, stbtt_FindGlyphIndex(&info, kFirst + i), &face.advance[static_cast<std::size_t>(i)],
                           &lsb);
  }
  face.path = *path;
  face.usable = true;
  return face;
}

// The bytes of a usable font, read and checked again (the file may have changed since).
bool LoadFile(const std::string& name, std::vector<unsigned char>& bytes) {
  const Face& face = FaceFor(name);
  if (!face.usable) return false;
  std::string why;
  if (ReadFile(face.path, bytes) && FontCheck::Usable(bytes, kFirst, kCount, why)) return true;
  engine::Log::Warning("font file changed or went away: " + (name.empty() ? std::string(kDefaultName) : Shown(name)));
  bytes.clear();
  return false;
}

} // namespace

bool DrawFont::NameAllowed(const std::string& name) {
  if (name.size() > 128 || name == "." || name == "..") return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // No NUL, no control characters, no path steps.
    if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ':') return false;
  }
  return name.empty() || name.front() != '.';
}

std::unique_ptr<DrawFont> DrawFont::Make(const std::vector<unsigned char>& file, int pixelSize, std::string& why) {
  if (!FontCheck::Usable(file, kFirst, kCount, why)) return nullptr;
  auto font = std::make_unique<DrawFont>();
  if (!font->Bake(file, pixelSize)) {
    why = "the glyphs do not fit an atlas";
    return nullptr;
  }
  return font;
}

const DrawFont* DrawFont::Find(const std::string& name, int pixelSize) {
  pixelSize = pixelSize < 4 ? 4 : (pixelSize > 256 ? 256 : pixelSize);
  const std::string key = "font:" + name + ":" + std::to_string(pixelSize);
  auto& fonts = Fonts();
  if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
  std::unique_ptr<DrawFont> font;
  std::vector<unsigned char> file;
  if (LoadFile(name, file)) {
    font = std::make_unique<DrawFont>();
    font->key_ = key;
    font->fileName_ = name;
    font->pixelSize_ = pixelSize;
    font->rebakable_ = true;
    if (!font->Bake(file, pixelSize)) {
      engine::Log::Warning("font not usable: " + Shown(key));
      font.reset();
    }
  }
  // A named font that cannot be had draws in the default font; the atlas keeps the name's key,
  // so the renderer finds the same glyphs by it.
  if (!font && !name.empty()) {
    if (const DrawFont* fallback = Find({}, pixelSize)) {
      font = std::make_unique<DrawFont>(*fallback);
      font->key_ = key;
    }
  }
  return (fonts[key] = std::move(font)).get();
}

bool DrawFont::MeasureUnbaked(const std::string& name, int pixelSize, std::string_view text, float& width,
                              float& lineHeight) {
  pixelSize = pixelSize < 4 ? 4 : (pixelSize > 256 ? 256 : pixelSize);
  const Face* face = &FaceFor(name);
  if (!face->usable && !name.empty()) face = &FaceFor({});
  if (!face->usable) return false;
  // The same arithmetic as the baker's: its scale for the pixel height, each glyph's advance
  // scaled on its own and summed in order.
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(face->ascent - face->descent);
  lineHeight = static_cast<float>(face->ascent) * scale - static_cast<float>(face->descent) * scale +
               static_cast<float>(face->gap) * scale;
  width = 0.0f;
  for (std::uint32_t c : Decode(text)) {
    if (c < static_cast<std::uint32_t>(kFirst) || c >= 256) c = '?';
    width += scale * static_cast<float>(face->advance[c - kFirst]);
  }
  return true;
}

void DrawFont::Forget() {
  Fonts().clear();
  Faces().clear();
}

const std::vector<std::uint8_t>& DrawFont::AtlasAlpha() const {
  if (alpha_) return *alpha_;
  std::vector<unsigned char> file;
  DrawFont again;
  if (LoadFile(fileName_, file) && again.Bake(file, pixelSize_) && again.width_ == width_ &&
      again.height_ == height_) {
    alpha_ = std::move(again.alpha_);
  } else {
    // The file went away: blank glyphs of the same size rather than a crash.
    alpha_ = std::make_shared<const std::vector<std::uint8_t>>(static_cast<std::size_t>(width_) * height_, 0);
  }
  return *alpha_;
}

void DrawFont::ReleaseAtlas() const {
  if (rebakable_) alpha_.reset();
}

bool DrawFont::Bake(const std::vector<unsigned char>& file, int pixelSize) {
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) return false;
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;

  std::vector<stbtt_packedchar> packed(kCount);
  for (int side = 128; side <= 4096; side *= 2) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, pixels.data(), side, side, 0, 1, nullptr)) return false;
    const int ok = stbtt_PackFontRange(&pc, file.data(), 0, static_cast<float>(pixelSize), kFirst, kCount, packed.data());
    stbtt_PackEnd(&pc);
    if (!ok) continue;
    width_ = height_ = side;
    // Rows from the bottom, as textures are read.
    auto alpha = std::make_shared<std::vector<std::uint8_t>>(pixels.size());
    for (int y = 0; y < side; ++y)
      std::copy_n(&pixels[static_cast<std::size_t>(y) * side], side, &(*alpha)[static_cast<std::size_t>(side - 1 - y) * side]);
    alpha_ = std::move(alpha);
    glyphs_.resize(kCount);
    for (int i = 0; i < kCount; ++i) {
      float x = 0, y = 0;
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(packed.data(), side, side, i, &x, &y, &q, 1);
      Glyph& g = glyphs_[static_cast<std::size_t>(i)];
      g.min = {q.x0, -q.y1};
      g.max = {q.x1, -q.y0};
      g.uvMin = {q.s0, 1.0f - q.t1};
      g.uvMax = {q.s1, 1.0f - q.t0};
      g.advance = x;
    }
    return true;
  }
  return false;
}

const DrawFont::Glyph& DrawFont::GlyphFor(std::uint32_t codePoint) const {
  if (codePoint < static_cast<std::uint32_t>(kFirst) || codePoint >= 256) codePoint = '?';
  return glyphs_[codePoint - kFirst];
}

float DrawFont::Measure(std::string_view text) const {
  float width = 0;
  for (std::uint32_t c : Decode(text)) width += GlyphFor(c).advance;
  return width;
}

std::vector<std::uint32_t> DrawFont::Decode(std::string_view text) {
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    std::uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) good = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(good ? cp : 0xFFFD);
    i += good ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

} // namespace ui
