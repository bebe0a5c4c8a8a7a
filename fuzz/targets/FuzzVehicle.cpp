// Vehicle files and the handling presets, read as records of numbers.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/vehicle/HandlingPreset.h"
#include "platform/vehicle/VehicleTuning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  (void)vehicle::VehicleTuning::Read(j, "vehicles/Fuzz").ToJson();
  // The whole document is read once per behaviour number, whatever its shape, since only a
  // discarded parse has returned by now.
  for (int b = 0; b < vehicle::kDriveBehaviorCount; ++b)
    (void)vehicle::HandlingPreset::Read(static_cast<vehicle::DriveBehavior>(b), j, "vehicles/Handling");
  // contains has to come before the indexing: j is const, and operator[] with a missing key on a
  // const object is undefined instead of adding a null.
  if (j.is_object() && j.contains("presets") && j["presets"].is_object())
    for (const auto& [name, record] : j["presets"].items())
      (void)vehicle::HandlingPreset::Read(vehicle::DriveBehavior::Fun, record, "vehicles/Handling: " + name);
  engine::Log::Clear();
  return 0;
}
