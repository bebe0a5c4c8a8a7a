/*
 * Answers questions about the machine, letting an optional DeviceProfile configuration override
 * what the system reports. Each query asks LocalConfig for the profile again, and a missing or
 * unusable entry falls through to the Os functions or, for graphics memory, to the driver's figure
 * and then an estimate. The driver's figure counts only once ReportDriverGraphicsMemory has stored
 * a positive one.
 */
#include "platform/device/DeviceInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/device/LocalConfig.h"
#include "platform/engine/Log.h"

namespace device {
namespace {

// Set from the render thread's context, read wherever: the driver's figure, 0 when unknown.
std::atomic<int> g_driverGraphicsMemory{0};

std::optional<nlohmann::json> Profile() {
  std::optional<nlohmann::json> j = LocalConfig::Load("DeviceProfile");
  if (j && !j->is_object()) {
    engine::Log::Warning("device profile should be an object; ignored");
    return std::nullopt;
  }
  return j;
}

// The JSON type decides: 4096 is accepted, while 4096.0 and "4096" are logged and treated as if
// the key were absent.
std::optional<int> ProfileInt(const char* key) {
  const std::optional<nlohmann::json> p = Profile();
  if (!p || !p->contains(key)) return std::nullopt;
  if (!(*p)[key].is_number_integer()) {
    engine::Log::Warning(std::string("device profile: ") + key + " should be a whole number; ignored");
    return std::nullopt;
  }
  return (*p)[key].get<int>();
}

bool IsCarrierInterface(std::string_view name) {
  // Compares only the start of the name, so numbered interfaces such as "wwan0" match too.
  for (std::string_view prefix : {"rmnet", "wwan", "ccmni", "pdp", "ppp"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

} // namespace

int DeviceInfo::OsSystemMemorySize() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Multiplied in 64 bits before dividing: 2097152 pages of 4096 bytes give 8192 MB, where a page
  // size divided first would round down to 0.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

int DeviceInfo::OsProcessorCount() {
  const unsigned n = std::thread::hardware_concurrency();
  // The standard library returns 0 when it cannot tell, so the count is at least 1.
  return n ? static_cast<int>(n) : 1;
}

// Judges by the interfaces alone and contacts no host.
NetworkReachability DeviceInfo::OsInternetReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  NetworkReachability best = NetworkReachability::NotReachable;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An interface without an address is listed with a null ifa_addr.
    if (!a->ifa_addr || !a->ifa_name) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = a->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    if (!IsCarrierInterface(a->ifa_name)) {
      // A local interface settles the answer, while a carrier one is only remembered: "wwan0"
      // followed by "eth0" gives ViaLocalArea. Leaving by break still reaches freeifaddrs.
      best = NetworkReachability::ViaLocalArea;
      break;
    }
    best = NetworkReachability::ViaCarrierData;
  }
  freeifaddrs(list);
  return best;
}

int DeviceInfo::SystemMemorySize() {
  if (const std::optional<int> mb = ProfileInt("systemMemoryMB")) return *mb;
  return OsSystemMemorySize();
}

int DeviceInfo::ProcessorCount() {
  if (const std::optional<int> n = ProfileInt("processorCount")) return *n;
  return OsProcessorCount();
}

// Zero and negative figures are stored as 0, which GraphicsMemorySize takes as unknown.
void DeviceInfo::ReportDriverGraphicsMemory(int megabytes) { g_driverGraphicsMemory = megabytes > 0 ? megabytes : 0; }

int DeviceInfo::DriverGraphicsMemory() { return g_driverGraphicsMemory; }

int DeviceInfo::GraphicsMemorySize() {
  if (const std::optional<int> mb = ProfileInt("graphicsMemoryMB")) return *mb;
  if (const int driver = DriverGraphicsMemory(); driver > 0) return driver;
  return EstimatedGraphicsMemory();
}

NetworkReachability DeviceInfo::InternetReachability() {
  if (const std::optional<nlohmann::json> p = Profile(); p && p->contains("reachability")) {
    const std::string name = LocalConfig::String(*p, "reachability", "");
    // The position in the name table becomes the enum value, so both must keep the same order.
    for (std::size_t i = 0; i < kNetworkReachabilityNames.size(); ++i)
      if (kNetworkReachabilityNames[i] == name) return static_cast<NetworkReachability>(i);
    engine::Log::Warning("device profile: reachability should be NotReachable, ViaCarrierData or ViaLocalArea; ignored");
  }
  return OsInternetReachability();
}

} // namespace device
