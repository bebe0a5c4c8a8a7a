#pragma once
// What the engine knows about a component or record type: its name, how to make one, its field
// table (name, how to read it from scene data, how to copy it) and the methods scene data may
// bind to events. One table per type, built once from the type's static Describe().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Argument.h"

namespace engine {

class Component;
class Object;
struct LoadContext;
struct CopyContext;

struct FieldInfo {
  std::string name;
  // Reads the field of `owner` from scene data; false (with a warning) when the value is unusable.
  std::function<bool(void* owner, const nlohmann::json& value, LoadContext& ctx)> read;
  // Copies the field from `src` to `dst`, re-pointing references into a copied hierarchy.
  std::function<void(void* dst, const void* src, CopyContext& ctx)> copy;
  // The field's value for tools and logs (object references by name: not loadable as scene data).
  std::function<nlohmann::json(const void* owner)> write;
};

struct MethodInfo {
  std::string name;
  int arity = 0; // 0 or 1
  std::function<void(void* self, const Argument& arg)> invoke;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create; // empty for records
  std::uint32_t hooks = 0;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // For component types: true when `c` is of this type (or derived from it).
  std::function<bool(const Component& c)> isInstance;

  const FieldInfo* Field(const std::string& fieldName) const;
  const MethodInfo* Method(const std::string& methodName) const;
};

} // namespace engine
