#pragma once
// What the device is: system memory, processors, how it reaches the internet. Values come from
// the operating system. A device profile ("DeviceProfile" settings, see LocalConfig) may stand in
// for any of them, so a developer or player can try the game as a small or offline device:
//
//   {"systemMemoryMB": 1024, "processorCount": 2, "reachability": "NotReachable"}

#include "platform/device/NetworkReachability.h"

namespace device {

class DeviceInfo {
public:
  // Megabytes of physical memory.
  static int SystemMemorySize();
  static int ProcessorCount();
  static NetworkReachability InternetReachability();

  // What the operating system says, whatever the profile.
  static int OsSystemMemorySize();
  static int OsProcessorCount();
  // Reachable by local network when an interface other than loopback is up, running and has an
  // address; by carrier data when that interface is a mobile-data one.
  static NetworkReachability OsInternetReachability();
};

} // namespace device
