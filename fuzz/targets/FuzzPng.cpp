// PNG textures.

#include <cstdint>
#include <span>

#include "platform/engine/Log.h"
#include "platform/render/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  if (const auto b = render::Bitmap::Decode(std::span<const std::uint8_t>(data, size), "fuzz.png")) {
    // Four bytes per pixel, so a 3 by 2 image must hold 24; the cast makes the whole product
    // std::size_t from its first factor.
    if (b->Pixels().size() != static_cast<std::size_t>(b->Width()) * b->Height() * 4) __builtin_trap();
    (void)b->Halved();
  }
  engine::Log::Clear();
  return 0;
}
