// The controls file (key and pad bindings).

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/input/Controls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  // With exceptions turned off, malformed input comes back as a discarded value, so the next check
  // ends the run before FromJson sees it.
  const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  (void)input::Controls::FromJson(j);
  engine::Log::Clear();
  return 0;
}
