// Font files: the check before baking, then the baking of every glyph the game draws.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/ui/DrawFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> file(data, data + size);
  std::string why;
  if (const auto font = ui::DrawFont::Make(file, 9, why)) (void)font->Measure("Citydrive 123 \xC3\xA9");
  engine::Log::Clear();
  return 0;
}
