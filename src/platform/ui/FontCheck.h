#pragma once
// Checks a TrueType file before stb_truetype bakes it. stb_truetype reads tables, character
// maps and glyph outlines at the offsets the file states, without range checks, so a file that
// is not a font (or a damaged one) would make it read far outside the bytes. This walks every
// read the baking does for the given code points (the table directory, the character map
// lookup, glyph locations, horizontal metrics, simple and compound outlines) with checked
// reads, the same arithmetic in the same order, and refuses the file at the first read that
// would leave its table. Only single fonts with TrueType outlines pass (no collections, no CFF).

#include <string>
#include <vector>

namespace ui {

class FontCheck {
public:
  // True when baking code points [first, first + count) reads only inside `file`; otherwise
  // false with a short reason.
  static bool Usable(const std::vector<unsigned char>& file, int first, int count, std::string& why);
};

} // namespace ui
