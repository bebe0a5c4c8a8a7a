#pragma once
// Why an ad could not be loaded or shown. Game code only turns it into text for the log.

#include <string>

namespace ads {

struct AdError {
  enum Code { kInternal = 0, kInvalidRequest = 1, kNetwork = 2, kNoFill = 3, kAlreadyUsed = 4, kBusy = 5 };

  int code = kInternal;
  std::string message;

  // "Code 3: No fill."
  std::string ToString() const;
};

} // namespace ads
