/*
 * Finds table entries by exact name with a linear scan; the first match wins and a miss gives
 * null.
 */
#include "platform/engine/TypeInfo.h"

namespace engine {

const FieldInfo* TypeInfo::Field(const std::string& fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::Method(const std::string& methodName) const {
  for (const MethodInfo& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}

} // namespace engine
