/*
 * Keeps one process-wide map from names to type tables, storing pointers rather than copies, so a
 * table must outlive its entry.
 */
#include "platform/engine/TypeRegistry.h"

#include <cxxabi.h>
#include <cstdlib>

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo& TypeRegistry::Add(const std::string& name, TypeInfo* info) {
  info->name = name;
  types_[name] = info;
  return *info;
}

std::string TypeRegistry::Demangle(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && readable) ? readable : mangled;
  // __cxa_demangle allocates with malloc, hence free; on failure the pointer is null, which free
  // accepts.
  std::free(readable);
  return out;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

} // namespace engine
