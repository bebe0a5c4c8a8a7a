#pragma once
// What the device is: system memory, processors, how it reaches the internet. Values come from
// the operating system. A device profile ("DeviceProfile" settings, see LocalConfig) may stand in
// for any of them, so a developer or player can try the game as a small or offline device:
//
//   {"systemMemoryMB": 2000, "processorCount": 4, "graphicsMemoryMB": 512,
//    "reachability": "NotReachable"}

#include "platform/device/NetworkReachability.h"

namespace device {

class DeviceInfo {
public:
  // Megabytes of physical memory.
  static int SystemMemorySize();
  static int ProcessorCount();
  // Megabytes of graphics memory: what the GL driver told (ReportDriverGraphicsMemory), else an
  // estimate from system memory (a quarter of it: phones and integrated GPUs share theirs).
  static int GraphicsMemorySize();
  static NetworkReachability InternetReachability();

  // What the operating system says, whatever the profile.
  static int OsSystemMemorySize();
  static int OsProcessorCount();
  // Reachable by local network when an interface other than loopback is up, running and has an
  // address; by carrier data when that interface is a mobile-data one.
  static NetworkReachability OsInternetReachability();

  // The renderer reports what the driver says once it has a context; 0 when it does not say.
  static void ReportDriverGraphicsMemory(int megabytes);
  static int DriverGraphicsMemory();
  static int EstimatedGraphicsMemory() { return SystemMemorySize() / 4; }
};

} // namespace device
