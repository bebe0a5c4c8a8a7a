#include "platform/engine/Guard.h"

#include <exception>

#include "platform/engine/Log.h"

namespace engine {

void Guard::LogCurrentException(std::string_view where) noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& e) {
      Log::Error(std::string(where) + " threw: " + e.what());
    } catch (...) {
      Log::Error(std::string(where) + " threw");
    }
  } catch (...) {
    // Not even the line could be written (out of memory): carry on without it.
  }
}

} // namespace engine
