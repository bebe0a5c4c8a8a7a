#pragma once
// Where the player stands on data-protection consent for ads.

namespace ads {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

} // namespace ads
