/*
 * Copies checked fields of one JSON record into variables that already hold their defaults. Each
 * reading method looks its field up through Find, checks its kind and writes the output last, so a
 * rejected field leaves it untouched. Bad counts and logs each rejection, and missing_ decides
 * both the log level and whether an absent field counts as a problem.
 */
#include "platform/vehicle/TuningReader.h"

#include <cmath>
#include <sstream>

#include "platform/engine/Log.h"

namespace vehicle {

// The record is held by reference, so it must outlive the reader.
TuningReader::TuningReader(const nlohmann::json& record, std::string where, Missing missing)
    : record_(record), where_(std::move(where)), missing_(missing) {}

void TuningReader::Bad(const char* field, const std::string& why) const {
  ++problems_;
  const std::string line = where_ + "." + field + " " + why + "; keeping the default";
  if (missing_ == Missing::Error) engine::Log::Error(line);
  else engine::Log::Warning(line);
}

const nlohmann::json* TuningReader::Find(const char* field) const {
  if (record_.is_object() && record_.contains(field)) return &record_[field];
  if (missing_ == Missing::Error) Bad(field, "is missing");
  return nullptr;
}

void TuningReader::Number(const char* field, float& value, float min, float max) const {
  const nlohmann::json* found = Find(field);
  if (!found) return;
  const auto& j = *found;
  if (!j.is_number()) {
    Bad(field, "is not a number");
    return;
  }
  const double v = j.get<double>();
  // Checked as a double before narrowing; NaN would pass both comparisons, hence isfinite. The
  // bounds themselves are accepted.
  if (!std::isfinite(v) || v < min || v > max) {
    std::ostringstream s;
    s << "= " << v << " is outside " << min << ".." << max;
    Bad(field, s.str());
    return;
  }
  value = static_cast<float>(v);
}

void TuningReader::Flag(const char* field, bool& value) const {
  const nlohmann::json* found = Find(field);
  if (!found) return;
  const auto& j = *found;
  if (!j.is_boolean()) {
    Bad(field, "is not true or false");
    return;
  }
  value = j.get<bool>();
}

void TuningReader::Vector(const char* field, glm::vec3& value) const {
  const nlohmann::json* found = Find(field);
  if (!found) return;
  const auto& j = *found;
  // The size test runs before the elements are indexed. No range is checked.
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
    Bad(field, "is not three numbers");
    return;
  }
  value = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

void TuningReader::Text(const char* field, std::string& value) const {
  const nlohmann::json* found = Find(field);
  if (!found) return;
  const auto& j = *found;
  if (!j.is_string()) {
    Bad(field, "is not text");
    return;
  }
  value = j.get<std::string>();
}

} // namespace vehicle
