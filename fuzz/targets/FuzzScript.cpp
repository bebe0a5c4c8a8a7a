// Play scripts.

#include <cstdint>
#include <string_view>

#include "app/ScriptParser.h"

// The bytes are passed uncopied with their length, so no terminating zero is needed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)ScriptParser::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
