#pragma once
// Plugs the audio output and the audio manager into the engine's frame: fades and clip ends
// advance in real time at the end of every frame, and a scene switch ends what does not persist.

#include "platform/engine/EngineSystem.h"

namespace audio {

class AudioSystem : public engine::EngineSystem {
public:
  void FrameEnd(double realDelta) override;
  void SceneUnloaded() override;
};

} // namespace audio
