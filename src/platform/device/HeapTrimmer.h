#pragma once
// Hands memory back to the system once a scene has settled. Building a scene (the city's
// meshes, its pictures, the driver's upload copies) leaves freed blocks all over the heap, which
// the C library keeps for later; a second after each scene load, when the scene's start-ups and
// first uploads are done, the heap's free pages are let go (ProcessMemory::ReturnFreePages, a
// few ms).

#include "platform/engine/EngineSystem.h"

namespace engine {
class Engine;
}

namespace device {

class HeapTrimmer : public engine::EngineSystem {
public:
  // Frames after a scene load before the heap is trimmed.
  static constexpr int kSettleFrames = 60;

  explicit HeapTrimmer(engine::Engine& engine) : engine_(engine) {}

  void FrameEnd(double realDelta) override;

  // Trims done so far.
  int Trims() const { return trims_; }

private:
  engine::Engine& engine_;
  int seenLoads_ = 0;
  int framesSinceLoad_ = -1; // -1: nothing to trim
  int trims_ = 0;
};

} // namespace device
