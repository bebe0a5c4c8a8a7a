#pragma once
// Reads handling numbers from a JSON record: a missing value keeps its default silently, a value
// of the wrong kind or outside its range keeps the default and logs one warning naming the file,
// the record and the field.

#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace vehicle {

class TuningReader {
public:
  // `where` names the record in log lines, e.g. "vehicles/Handling: Drift".
  TuningReader(const nlohmann::json& record, std::string where);

  void Number(const char* field, float& value, float min, float max) const;
  void Flag(const char* field, bool& value) const;
  void Vector(const char* field, glm::vec3& value) const;
  void Text(const char* field, std::string& value) const;
  // The number of warnings written so far.
  int Problems() const { return problems_; }

private:
  void Bad(const char* field, const std::string& why) const;

  const nlohmann::json& record_;
  std::string where_;
  mutable int problems_ = 0;
};

} // namespace vehicle
