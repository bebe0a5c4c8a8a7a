// The city layout file.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/traffic/CityLayout.h"

// Treats the bytes as JSON text and, when a layout can be read from it, checks the write-and-read
// round trip.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  // The false turns exceptions off, so malformed text gives a discarded value instead of a throw
  // that would end the run.
  const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  std::vector<std::string> problems;
  if (const auto layout = traffic::CityLayout::FromJson(j, problems)) {
    // What was read writes out and reads back the same.
    std::vector<std::string> again;
    const auto reread = traffic::CityLayout::FromJson(layout->ToJson(), again);
    // A mismatch causes no memory fault by itself; the trap turns it into a crash the fuzzer
    // notices.
    if (!reread || reread->ToJson() != layout->ToJson()) __builtin_trap();
    for (const auto& ramp : layout->ramps) (void)traffic::CityLayout::RampCorners(ramp);
  }
  engine::Log::Clear();
  return 0;
}
