#include "platform/device/ProcessMemory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace device {

ProcessMemory::Figures ProcessMemory::Parse(const std::string& statusText) {
  Figures f;
  std::istringstream in(statusText);
  std::string key;
  double kb = 0.0;
  while (in >> key) {
    if (!(in >> kb)) {
      in.clear();
      in.ignore(1 << 16, '\n');
      continue;
    }
    in.ignore(1 << 16, '\n'); // the unit, "kB"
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

double ProcessMemory::ReleaseIdleCode() {
#if defined(__linux__)
  // Each mapping's header line ("start-end perms offset device inode path"), then its figures
  // ("Key: value kB"). Code: a private, executable, read-only mapping of a file, all of whose
  // resident pages are the file's own (no anonymous copies).
  struct Range {
    std::uintptr_t start = 0, end = 0;
    bool code = false;
    double residentKb = 0.0;
  };
  std::vector<Range> idle;
  {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    Range current;
    while (std::getline(smaps, line)) {
      std::istringstream fields(line);
      std::string first;
      if (!(fields >> first)) continue;
      if (first.back() != ':') {
        unsigned long long a = 0, b = 0;
        std::string perms, offset, device;
        unsigned long long inode = 0;
        current = Range{};
        if (std::sscanf(first.c_str(), "%llx-%llx", &a, &b) == 2 && fields >> perms >> offset >> device >> inode) {
          current.start = static_cast<std::uintptr_t>(a);
          current.end = static_cast<std::uintptr_t>(b);
          current.code = inode != 0 && perms == "r-xp";
        }
        continue;
      }
      double kb = 0.0;
      if (!(fields >> kb)) continue;
      if (first == "Rss:") current.residentKb = kb;
      else if (first == "Anonymous:" && current.code && kb == 0.0 && current.residentKb > 0.0) idle.push_back(current);
    }
  }
  double released = 0.0;
  for (const Range& r : idle)
    if (madvise(reinterpret_cast<void*>(r.start), r.end - r.start, MADV_DONTNEED) == 0) released += r.residentKb;
  return released / 1024.0;
#else
  return 0.0;
#endif
}

ProcessMemory::Figures ProcessMemory::Now() {
  std::ifstream file("/proc/self/status");
  std::stringstream text;
  text << file.rdbuf();
  Figures f = Parse(text.str());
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
