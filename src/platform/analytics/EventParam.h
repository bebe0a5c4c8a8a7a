#pragma once
// One named string parameter of an analytics event.

#include <string>

namespace analytics {

struct EventParam {
  std::string name;
  std::string value;
};

} // namespace analytics
