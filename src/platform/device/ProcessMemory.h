#pragma once
// How much memory this process holds, as the operating system counts it: resident pages now and
// at their peak, and how much of the resident part is the process's own data (heap, stacks,
// buffers) rather than program code and libraries mapped from files (shared and reclaimable).

#include <string>

namespace device {

class ProcessMemory {
public:
  struct Figures {
    double peakResidentMB = 0.0; // the high-water mark of resident memory (VmHWM)
    double residentMB = 0.0;     // resident now (VmRSS)
    double ownDataMB = 0.0;      // of that, anonymous memory: heap, stacks, driver buffers (RssAnon)
    double fileMB = 0.0;         // of that, pages of mapped files: code and libraries (RssFile)
  };
  // Asks the C library to hand blocks of 256 KB and more straight back to the system when they
  // are freed. glibc otherwise raises that bound to the size of each such block freed, after
  // which large passing buffers (a driver's per-frame and upload buffers) come from the heap and
  // leave it fragmented and larger over a long run. Call once, first thing in main.
  static void ReturnLargeBlocksWhenFreed();
  // Lets the threads share two heaps (the main thread's and one for all others) instead of
  // one per thread that ever allocated: the rasteriser's, the sound mixer's and the workers'
  // heaps each kept the blocks freed in them. Call once, first thing in main.
  static void ShareFewHeaps();
  // Returns the free pages inside the heap to the system (after a scene is built).
  static void ReturnFreePages();
  // The figures now; each 0 where the system does not say (the peak falls back to getrusage).
  static Figures Now();
  // Reads the figures from the text of a /proc status file.
  static Figures Parse(const std::string& statusText);
  // One line for logs: "memory: peak resident 190.2 MB; at exit 180.0 MB (120.0 MB own data,
  // 60.0 MB code and libraries)".
  static std::string Describe(const Figures& f);
};

} // namespace device
