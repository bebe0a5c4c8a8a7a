/*
 * Anchors the interface's virtual destructor, so backends can be deleted through it.
 */
#include "platform/audio/AudioBackend.h"

namespace audio {

AudioBackend::~AudioBackend() = default;

} // namespace audio
