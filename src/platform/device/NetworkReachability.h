#pragma once
// How the device reaches the internet, as the operating system reports it.

#include <array>
#include <string_view>

namespace device {

enum class NetworkReachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalArea = 2 };

inline constexpr std::array<std::string_view, 3> kNetworkReachabilityNames{"NotReachable", "ViaCarrierData",
                                                                          "ViaLocalArea"};

} // namespace device
