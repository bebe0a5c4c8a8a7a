#include "platform/device/HeapTrimmer.h"

#include <chrono>
#include <cstdio>

#include "platform/device/ProcessMemory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

namespace device {

void HeapTrimmer::LetCodeGo() {
  // Reading the mappings and letting their pages go takes tens of ms: off the frame.
  if (!codeLetGo_.valid()) codeLetGo_ = std::async(std::launch::async, [] { return ProcessMemory::ReleaseIdleCode(); });
}

void HeapTrimmer::FrameEnd(double /*realDelta*/) {
  if (codeLetGo_.valid() && codeLetGo_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    char line[96];
    std::snprintf(line, sizeof line, "memory: heap trimmed, %.1f MB of idle code let go", codeLetGo_.get());
    engine::Log::Debug(line);
    codeAfterRelease_ = ProcessMemory::Now().fileMB;
  }
  // A shader compiled during play brings the compiler's code back: let it go again once it has.
  if (++framesSinceCheck_ >= kCheckFrames) {
    framesSinceCheck_ = 0;
    if (codeAfterRelease_ >= 0.0 && ProcessMemory::Now().fileMB > codeAfterRelease_ + kRegrownMB) LetCodeGo();
  }
  const int loads = engine_.Scenes().LoadCount();
  if (loads != seenLoads_) {
    seenLoads_ = loads;
    framesSinceLoad_ = 0;
    return;
  }
  if (framesSinceLoad_ < 0 || ++framesSinceLoad_ < kSettleFrames) return;
  framesSinceLoad_ = -1;
  ++trims_;
  ProcessMemory::ReturnFreePages(); // a few ms
  LetCodeGo();
}

} // namespace device
