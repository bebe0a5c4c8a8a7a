#pragma once
// Hands memory back to the system once a scene has settled. Building a scene (the city's
// meshes, its pictures, the driver's upload copies) leaves freed blocks all over the heap, which
// the C library keeps for later, and start-up ran code that is not needed again (a software GL
// driver's shader compiler); a second after each scene load, when the scene's start-ups and
// first uploads are done, the heap's free pages are let go (ProcessMemory::ReturnFreePages, a
// few ms) and, on a thread of its own, the idle code's pages (ReleaseIdleCode, tens of ms).
// Code that comes back during play (a shader compiled then) is let go again a while after.

#include <future>

#include "platform/engine/EngineSystem.h"

namespace engine {
class Engine;
}

namespace device {

class HeapTrimmer : public engine::EngineSystem {
public:
  // Frames after a scene load before the heap is trimmed.
  static constexpr int kSettleFrames = 60;
  // Between scene loads, every this many frames: when the resident code has grown by more than
  // kRegrownMB since it was last let go (a shader compiled in play), it is let go again.
  static constexpr int kCheckFrames = 600;
  static constexpr double kRegrownMB = 4.0;

  explicit HeapTrimmer(engine::Engine& engine) : engine_(engine) {}

  void FrameEnd(double realDelta) override;

  // Trims done so far.
  int Trims() const { return trims_; }

private:
  void LetCodeGo();

  engine::Engine& engine_;
  int seenLoads_ = 0;
  int framesSinceLoad_ = -1; // -1: nothing to trim
  int trims_ = 0;
  int framesSinceCheck_ = 0;
  double codeAfterRelease_ = -1.0; // resident code MB once it was last let go (-1: not yet)
  std::future<double> codeLetGo_; // the code being let go, MB (waited for when the trimmer goes)
};

} // namespace device
