// The process's memory figures: read from the system's status text, and live figures that grow
// when the process touches more memory.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/device/HeapTrimmer.h"
#include "platform/device/ProcessMemory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "support/BareEngine.h"

namespace {

using device::ProcessMemory;

TEST(ProcessMemoryTest, ReadsTheFiguresFromStatusTextAndIgnoresTheRest) {
  // The text counts in kB and the figures in MB, so 204800 / 1024 gives 200. VmPeak, Threads and
  // the line without a colon must not disturb the four figures that are read.
  const ProcessMemory::Figures f = ProcessMemory::Parse(
      "Name:\tcitydrive\nVmPeak:\t 900000 kB\nVmHWM:\t  204800 kB\nVmRSS:\t  102400 kB\n"
      "RssAnon:\t   81920 kB\nRssFile:\t   20480 kB\nThreads:\t17\nbroken line\nVmSwap:\t0 kB\n");
  EXPECT_DOUBLE_EQ(f.peakResidentMB, 200.0);
  EXPECT_DOUBLE_EQ(f.residentMB, 100.0);
  EXPECT_DOUBLE_EQ(f.ownDataMB, 80.0);
  EXPECT_DOUBLE_EQ(f.fileMB, 20.0);
  const ProcessMemory::Figures none = ProcessMemory::Parse("");
  EXPECT_EQ(none.peakResidentMB, 0.0);
  EXPECT_EQ(ProcessMemory::Describe(f),
            "memory: peak resident 200.0 MB; at exit 100.0 MB (80.0 MB own data, 20.0 MB code and libraries)");
}

TEST(ProcessMemoryTest, ThePeakFollowsMemoryTheProcessTouches) {
  const ProcessMemory::Figures before = ProcessMemory::Now();
  ASSERT_GT(before.peakResidentMB, 0.0);
  ASSERT_GE(before.peakResidentMB, before.residentMB);
  // 64 · 2^20 bytes, or 64 MB; the checks ask for 60 to leave some slack.
  constexpr std::size_t kBytes = 64u << 20;
  auto block = std::make_unique<char[]>(kBytes);
  // Pages count as resident once they are touched, so the whole block is written.
  std::memset(block.get(), 1, kBytes);
  const ProcessMemory::Figures after = ProcessMemory::Now();
  // Measured from the earlier resident size, not the earlier peak: a peak already above it would
  // absorb part of the growth.
  EXPECT_GE(after.peakResidentMB, before.residentMB + 60.0);
  EXPECT_GT(after.ownDataMB, 60.0);
  // Reading the block after the second measurement keeps its contents in use until then.
  EXPECT_EQ(block[kBytes - 1], 1);
}

// The heap trimmer trims once per scene load, a settling second after it.
TEST(ProcessMemoryTest, TheHeapIsTrimmedOnceAfterEachSceneLoad) {
  testsupport::BareEngine headless;
  engine::Engine& e = headless.engine();
  auto* trimmer = e.AddSystem<device::HeapTrimmer>(e);
  e.Scenes().RegisterBuilder("Empty", [](engine::Engine&, engine::Scene&) {});
  headless.Step(device::HeapTrimmer::kSettleFrames * 2);
  EXPECT_EQ(trimmer->Trims(), 0); // nothing loaded yet
  ASSERT_TRUE(e.Scenes().Load("Empty"));
  // One frame short of the settling time, so no trim may have happened yet. The three frames that
  // follow carry the count past the limit, with room for a frame or two of delay.
  headless.Step(device::HeapTrimmer::kSettleFrames - 1);
  EXPECT_EQ(trimmer->Trims(), 0);
  headless.Step(3);
  EXPECT_EQ(trimmer->Trims(), 1);
  headless.Step(device::HeapTrimmer::kSettleFrames * 2);
  EXPECT_EQ(trimmer->Trims(), 1);
  // Loading the same scene again counts as a new load and earns a second trim.
  ASSERT_TRUE(e.Scenes().Load("Empty"));
  headless.Step(device::HeapTrimmer::kSettleFrames + 2);
  EXPECT_EQ(trimmer->Trims(), 2);
  headless.Step(device::HeapTrimmer::kSettleFrames * 2);
  EXPECT_EQ(trimmer->Trims(), 2);
}

} // namespace
