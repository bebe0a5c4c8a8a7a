/*
 * Reads this process's memory figures from the kernel's status text and tunes glibc's allocator.
 * Now fetches the text and leaves the reading to Parse, which touches no system state and so works
 * on any text. The allocator calls compile to nothing without glibc.
 */
#include "platform/device/ProcessMemory.h"

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <fstream>
#include <sstream>

namespace device {

ProcessMemory::Figures ProcessMemory::Parse(const std::string& statusText) {
  Figures f;
  std::istringstream in(statusText);
  std::string key;
  double kb = 0.0;
  while (in >> key) {
    // Lines such as "Name:" carry a word instead of a number, which puts the stream in a failed
    // state; without clear(), ignore would skip nothing and the loop would end early.
    if (!(in >> kb)) {
      in.clear();
      in.ignore(1 << 16, '\n');
      continue;
    }
    in.ignore(1 << 16, '\n'); // the unit, "kB"
    // "VmRSS: 204800 kB" becomes 200.0 MB.
    const double mb = kb / 1024.0;
    if (key == "VmHWM:") f.peakResidentMB = mb;
    else if (key == "VmRSS:") f.residentMB = mb;
    else if (key == "RssAnon:") f.ownDataMB = mb;
    else if (key == "RssFile:") f.fileMB = mb;
  }
  return f;
}

void ProcessMemory::ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void ProcessMemory::ShareFewHeaps() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 2);
#endif
}

void ProcessMemory::ReturnFreePages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

ProcessMemory::Figures ProcessMemory::Now() {
  std::ifstream file("/proc/self/status");
  std::stringstream text;
  text << file.rdbuf();
  Figures f = Parse(text.str());
  // Linux gives ru_maxrss in kilobytes, hence the same division by 1024.
  if (f.peakResidentMB <= 0.0) {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) f.peakResidentMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
  return f;
}

std::string ProcessMemory::Describe(const Figures& f) {
  char line[200];
  std::snprintf(line, sizeof line,
                "memory: peak resident %.1f MB; at exit %.1f MB (%.1f MB own data, %.1f MB code and libraries)",
                f.peakResidentMB, f.residentMB, f.ownDataMB, f.fileMB);
  return line;
}

} // namespace device
