#pragma once
// Reads handling numbers from a JSON record: a missing value keeps its default (silently, or with
// an error where every field is required), a value of the wrong kind or outside its range keeps
// the default and logs one line naming the file, the record and the field (an error where every
// field is required, else a warning).

#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace vehicle {

class TuningReader {
public:
  enum class Missing { Default, Error };
  // `where` names the record in log lines, e.g. "vehicles/Handling: Drift".
  TuningReader(const nlohmann::json& record, std::string where, Missing missing = Missing::Default);

  void Number(const char* field, float& value, float min, float max) const;
  void Flag(const char* field, bool& value) const;
  void Vector(const char* field, glm::vec3& value) const;
  void Text(const char* field, std::string& value) const;
  // The number of problems logged so far.
  int Problems() const { return problems_; }

private:
  void Bad(const char* field, const std::string& why) const;
  // The field's value, or null when it is absent (logged when fields are required).
  const nlohmann::json* Find(const char* field) const;

  const nlohmann::json& record_;
  std::string where_;
  Missing missing_;
  mutable int problems_ = 0;
};

} // namespace vehicle
