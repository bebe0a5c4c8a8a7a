/*
 * Reads, copies and writes an object through its type's field table, where each entry's own
 * functions handle the value. The owner pointers are untyped, so they must point at an object that
 * the table describes.
 */
#include "platform/engine/FieldCodec.h"

namespace engine {

bool ReadFields(const TypeInfo& type, void* owner, const nlohmann::json& j, LoadContext& ctx,
                std::initializer_list<const char*> reserved) {
  bool ok = true;
  // The loop goes over the JSON keys, so a field the data leaves out keeps the value it has.
  for (const auto& [key, value] : j.items()) {
    bool skip = false;
    for (const char* r : reserved) skip = skip || key == r;
    if (skip) continue;
    const FieldInfo* field = type.Field(key);
    if (!field) {
      ctx.Warn("unknown field " + key + " of " + type.name + "; ignored");
      ok = false;
      continue;
    }
    if (!field->read(owner, value, ctx)) {
      ctx.Warn("field " + key + " of " + type.name + " has an unusable value; default kept");
      ok = false;
    }
  }
  return ok;
}

void CopyFields(const TypeInfo& type, void* dst, const void* src, CopyContext& ctx) {
  for (const FieldInfo& f : type.fields) f.copy(dst, src, ctx);
}

nlohmann::json WriteFields(const TypeInfo& type, const void* owner) {
  nlohmann::json j = nlohmann::json::object();
  for (const FieldInfo& f : type.fields) j[f.name] = f.write(owner);
  return j;
}

} // namespace engine
