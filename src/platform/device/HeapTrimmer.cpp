/*
 * Polls the scene manager's load count at each frame end and trims the heap once per settled load,
 * never while idle.
 */
#include "platform/device/HeapTrimmer.h"

#include "platform/device/ProcessMemory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace device {

void HeapTrimmer::FrameEnd(double /*realDelta*/) {
  const int loads = engine_.Scenes().LoadCount();
  if (loads != seenLoads_) {
    seenLoads_ = loads;
    framesSinceLoad_ = 0;
    return;
  }
  // A load seen at frame 100 trims at frame 160; another load during the wait restarts the count.
  if (framesSinceLoad_ < 0 || ++framesSinceLoad_ < kSettleFrames) return;
  framesSinceLoad_ = -1;
  ++trims_;
  ProcessMemory::ReturnFreePages(); // a few ms
}

} // namespace device
