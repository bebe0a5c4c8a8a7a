#include "platform/engine/Prefs.h"

#include "platform/engine/Log.h"

namespace engine {
namespace {

std::unique_ptr<PrefStore>& Current() {
  // The store commits when it is destroyed at exit and may log then: touching the log first
  // makes it finish construction before this holder, so it is destroyed after it.
  static std::unique_ptr<PrefStore> current = [] {
    (void)Log::Has("");
    return std::unique_ptr<PrefStore>();
  }();
  return current;
}

} // namespace

PrefStore& Prefs::Store() {
  std::unique_ptr<PrefStore>& current = Current();
  if (!current) current = std::make_unique<PrefStore>();
  return *current;
}

void Prefs::Use(std::unique_ptr<PrefStore> store) {
  std::unique_ptr<PrefStore>& current = Current();
  if (current) current->Close();
  current = std::move(store);
}

} // namespace engine
