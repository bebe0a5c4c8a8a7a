#pragma once
// The sound device backend, on OpenAL Soft: one OpenAL source per voice, a buffer per clip
// (shared by every voice playing it, made from the clip's samples; a clip that repeats its
// samples queues that buffer once per repeat), the master volume as the
// listener gain. Sources are head-relative with no distance fall-off: the game's sounds are
// not placed in the world.
//
// Two ways to open it: on a sound device, to be heard; or on a loopback device (no hardware
// at all), which mixes on request into memory so a test can measure what would be heard.
// Main thread only; one backend is in use at a time.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace audio {

class OpenAlBackend final : public AudioBackend {
public:
  // The named device, or the system's default when `deviceName` is empty; null (and the
  // reason in `error`) when it cannot be opened.
  static std::unique_ptr<OpenAlBackend> OpenDevice(const std::string& deviceName, std::string* error = nullptr);
  // The device as above, or, when there is none, the null backend after one log line: the
  // game carries on silently.
  static std::unique_ptr<AudioBackend> OpenOrSilent(const std::string& deviceName = {});

  // True when this OpenAL can mix into memory without a device.
  static bool LoopbackAvailable();
  // A loopback device mixing stereo float samples at `sampleRate`; null when not available.
  static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate = 44100);

  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  std::string_view Name() const override { return name_; }
  bool IsLoopback() const { return loopback_; }
  int SampleRate() const { return sampleRate_; }
  // Loopback only: mixes the next `frames` frames of everything playing and returns them
  // (interleaved left/right); empty on a real device.
  std::vector<float> Render(int frames);

  void SetListenerGain(float gain) override;
  void CreateSource(VoiceId id, const std::shared_ptr<const AudioClip>& clip) override;
  void DestroySource(VoiceId id) override;
  void SetSourceGain(VoiceId id, float gain) override;
  void SetSourcePitch(VoiceId id, float pitch) override;
  void SetSourceLooping(VoiceId id, bool looping) override;
  void PlaySource(VoiceId id) override;
  void PauseSource(VoiceId id) override;
  void StopSource(VoiceId id) override;

  // Sources and buffers alive now.
  std::size_t SourceCount() const { return sources_.size(); }
  std::size_t BufferCount() const { return buffers_.size(); }

private:
  struct Buffer {
    std::shared_ptr<const AudioClip> clip; // kept while the buffer is
    unsigned buffer = 0;
    // A clip that repeats its samples plays `buffer` queued `repeats` times, then `tail` (the
    // start of the samples, where the clip's length ends inside a repeat; 0 when none).
    int repeats = 1;
    unsigned tail = 0;
    int users = 0;
  };
  struct Source {
    unsigned source = 0;
    const AudioClip* clip = nullptr; // key of its buffer, or null without one
  };

  // The device and context are OpenAL's own (kept untyped here, so this header needs no OpenAL).
  OpenAlBackend(void* device, void* context, bool loopback, int sampleRate, std::string name);
  // Makes this backend's context the current one.
  void Use() const;
  // The buffer for `clip` (one more user), or null when the clip has no playable samples.
  const Buffer* AcquireBuffer(const std::shared_ptr<const AudioClip>& clip);
  void ReleaseBuffer(const AudioClip* clip);
  const Source* Find(VoiceId id) const;

  void* device_ = nullptr;
  void* context_ = nullptr;
  bool loopback_ = false;
  int sampleRate_ = 0;
  std::string name_;
  std::map<const AudioClip*, Buffer> buffers_;
  std::map<VoiceId, Source> sources_;
};

} // namespace audio
