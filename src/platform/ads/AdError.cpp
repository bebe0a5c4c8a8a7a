/*
 * Formats an ad failure as its numeric code followed by its message.
 */
#include "platform/ads/AdError.h"

namespace ads {

std::string AdError::ToString() const { return "Code " + std::to_string(code) + ": " + message; }

} // namespace ads
