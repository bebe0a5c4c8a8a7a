/*
 * Turns object ids noted while reading scene data into pointers, and swaps originals for their
 * copies when a hierarchy is copied. ResolveReferences must run after objectsById has been filled.
 */
#include "platform/engine/LoadContext.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace engine {

void LoadContext::Warn(const std::string& what) const { Log::Warning(source + ": " + what); }

void LoadContext::ResolveReferences() {
  for (auto& [id, assign] : pendingRefs) {
    auto it = objectsById.find(id);
    if (it == objectsById.end()) {
      Warn("reference to unknown object id " + std::to_string(id));
      assign(nullptr);
    } else {
      assign(it->second);
    }
  }
  pendingRefs.clear();
}

Object* CopyContext::Map(Object* original) const {
  if (!original) return nullptr;
  auto it = objects.find(original);
  // Something that was not copied maps to itself, so a copy keeps its references to objects
  // outside the hierarchy.
  return it == objects.end() ? original : it->second;
}

Component* CopyContext::Map(Component* original) const {
  if (!original) return nullptr;
  auto it = components.find(original);
  return it == components.end() ? original : it->second;
}

} // namespace engine
