// The colour record and its Base64 text, as read from the preference store.

#include <cstdint>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "progress/Base64.h"
#include "progress/PrefArrays.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = [] {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)once;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto bytes = progress::Base64::Decode(text)) {
    // What decodes encodes back to text that decodes to the same bytes.
    const auto again = progress::Base64::Decode(progress::Base64::Encode(*bytes));
    if (!again || *again != *bytes) __builtin_trap();
  }
  engine::Prefs::SetString("BodyColor", text);
  (void)progress::PrefArrays::GetColor("BodyColor");
  (void)progress::PrefArrays::GetFloatArray("BodyColor");
  engine::Log::Clear();
  return 0;
}
