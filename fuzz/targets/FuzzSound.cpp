// Sound files (WAV, AIFF, FLAC, OGG/Vorbis and the rest libsndfile reads).

#include <cstdint>
#include <span>

#include "platform/audio/ClipLoader.h"
#include "platform/engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  (void)audio::ClipLoader::DecodeBytes("Fuzz", "audio/Fuzz.wav", std::span<const std::uint8_t>(data, size), "fuzz");
  engine::Log::Clear();
  return 0;
}
