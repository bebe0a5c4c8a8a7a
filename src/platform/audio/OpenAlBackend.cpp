/*
 * Turns voice calls into OpenAL calls on one device and context, opened either for hearing or for
 * mixing into memory. CreateSource gives a voice an OpenAL source and ties it to buffers that
 * AcquireBuffer uploads or shares; DestroySource undoes this and ReleaseBuffer drops the buffers
 * with their last user. OpenAL acts on whichever context is current, so the voice methods go
 * through Use, directly or by way of Find, before touching a source. A voice without an entry in
 * the source map is ignored by the setters and the play, pause and stop calls.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

// Loopback mixing is an OpenAL extension, so its functions are fetched by name at run time. The
// three are needed together, hence one check for all.
struct LoopbackCalls {
  LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT formatSupported = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  bool Ok() const { return open && formatSupported && render; }
};

const LoopbackCalls& Loopback() {
  // Looked up once, on first use, and kept for the rest of the run. Without the extension the
  // pointers stay null and Ok() is false.
  static const LoopbackCalls calls = [] {
    LoopbackCalls c;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return c;
    c.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    c.formatSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    c.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    return c;
  }();
  return calls;
}

// Context attributes shared by both kinds of device: no effect sends (the game applies no
// effects; each of the context's voices keeps the state of every send, some 0.8 MB for the
// library's two), no HRTF (it would colour the game's plain stereo sounds), then whatever
// `extra` adds.
std::vector<ALCint> Attributes(ALCdevice* device, std::vector<ALCint> extra) {
  // The list is made of key and value pairs. These keys belong to extensions, so each pair is
  // added only when the device reports the extension.
  if (alcIsExtensionPresent(device, "ALC_EXT_EFX")) extra.insert(extra.end(), {ALC_MAX_AUXILIARY_SENDS, 0});
  if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) {
    extra.push_back(ALC_HRTF_SOFT);
    extra.push_back(ALC_FALSE);
  }
  // OpenAL reads the list up to a zero key, so this must be added last.
  extra.push_back(0);
  return extra;
}

// The context every game sound plays in: no distance model, the listener at the origin.
ALCcontext* MakeContext(ALCdevice* device, const std::vector<ALCint>& attributes) {
  ALCcontext* context = alcCreateContext(device, attributes.data());
  // The device stays open on failure; closing it is left to the caller.
  if (!context) return nullptr;
  alcMakeContextCurrent(context);
  alDistanceModel(AL_NONE);
  alListenerf(AL_GAIN, 1.0f);
  return context;
}

ALCdevice* Device(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Context(void* c) { return static_cast<ALCcontext*>(c); }

} // namespace

// Takes over the device and context: the destructor destroys both, so callers must not close them
// after this.
OpenAlBackend::OpenAlBackend(void* device, void* context, bool loopback, int sampleRate,
                             std::string name)
    : device_(device), context_(context), loopback_(loopback), sampleRate_(sampleRate), name_(std::move(name)) {}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(const std::string& deviceName, std::string* error) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    if (error) *error = deviceName.empty() ? "no default sound device" : "no sound device \"" + deviceName + "\"";
    return nullptr;
  }
  ALCcontext* context = MakeContext(device, Attributes(device, {}));
  if (!context) {
    if (error) *error = "the sound device refused a context";
    // No backend owns the device yet, so it has to be closed here.
    alcCloseDevice(device);
    return nullptr;
  }
  ALCint rate = 0;
  // No rate was requested, so the device is asked which one it runs at.
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  const ALCchar* opened = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return std::unique_ptr<OpenAlBackend>(
      new OpenAlBackend(device, context, false, rate, std::string("openal: ") + (opened ? opened : "device")));
}

std::unique_ptr<AudioBackend> OpenAlBackend::OpenOrSilent(const std::string& deviceName) {
  std::string error;
  if (auto backend = OpenDevice(deviceName, &error)) return backend;
  engine::Log::Warning("sound: " + error + "; the game plays silently");
  return std::make_unique<NullAudioBackend>();
}

bool OpenAlBackend::LoopbackAvailable() { return Loopback().Ok(); }

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate) {
  const LoopbackCalls& calls = Loopback();
  if (!calls.Ok() || sampleRate <= 0) return nullptr;
  ALCdevice* device = calls.open(nullptr);
  if (!device) return nullptr;
  // Asked before the context is made, because the context attributes below fix this same format
  // and Render relies on it: stereo, 32-bit floats.
  if (!calls.formatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return nullptr;
  }
  ALCcontext* context = MakeContext(
      device, Attributes(device, {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                  ALC_FREQUENCY, sampleRate}));
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, true, sampleRate, "openal: loopback"));
}

OpenAlBackend::~OpenAlBackend() {
  Use();
  // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still holds.
  for (const auto& [id, s] : sources_) {
    alSourceStop(s.source);
    alDeleteSources(1, &s.source);
  }
  for (const auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  // Only this backend's own context is detached; another one that is current stays so. The context
  // then goes before its device, which cannot be closed properly while it has one.
  if (alcGetCurrentContext() == Context(context_)) alcMakeContextCurrent(nullptr);
  alcDestroyContext(Context(context_));
  alcCloseDevice(Device(device_));
}

std::vector<float> OpenAlBackend::Render(int frames) {
  if (!loopback_ || frames <= 0) return {};
  Use();
  // Two floats per frame, left and right: 441 frames give 882 values.
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
  Loopback().render(Device(device_), out.data(), frames);
  return out;
}

void OpenAlBackend::Use() const {
  if (alcGetCurrentContext() != Context(context_)) alcMakeContextCurrent(Context(context_));
}

namespace {

// At most this many repeats of a clip's samples are queued (a quarter of an hour of a loop of a
// few seconds); a clip meant to repeat more plays that long.
constexpr std::size_t kMaxRepeats = 256;

} // namespace

// Buffers are keyed by the clip's address. The entry holds the clip itself, so that address cannot
// pass to another clip while the buffer lives. Each successful call adds a user and needs one
// ReleaseBuffer to match.
const OpenAlBackend::Buffer* OpenAlBackend::AcquireBuffer(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip || !clip->HasSamples() || clip->SampleRate() <= 0 || (clip->Channels() != 1 && clip->Channels() != 2))
    return nullptr;
  auto it = buffers_.find(clip.get());
  if (it == buffers_.end()) {
    Buffer b;
    b.clip = clip;
    const ALenum format = clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const auto& samples = clip->Samples();
    const std::size_t period = clip->SampleFrames();
    // How often the samples play whole, and how much of them after that (bounded: a queue
    // entry per repeat).
    const std::size_t whole = std::min<std::size_t>(clip->Frames() / period, kMaxRepeats);
    // With a period of 1000 frames, a clip of 2500 plays whole twice and has a tail of 500; one of
    // 400 has no whole repeat, only a tail of 400. At the limit of repeats the tail is dropped.
    const std::size_t tailFrames = whole < kMaxRepeats ? clip->Frames() % period : 0;
    alGetError(); // forget any earlier error, so the check below is about this buffer
    alGenBuffers(1, &b.buffer);
    alBufferData(b.buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(samples[0])),
                 clip->SampleRate());
    if (tailFrames > 0) {
      // The tail is a buffer of its own because a queue plays its entries in full. Its size is in
      // bytes: 500 stereo frames of 16-bit samples take 2000.
      alGenBuffers(1, &b.tail);
      alBufferData(b.tail, format, samples.data(),
                   static_cast<ALsizei>(tailFrames * static_cast<std::size_t>(clip->Channels()) * sizeof(samples[0])),
                   clip->SampleRate());
    }
    // OpenAL keeps the first error until it is read, so one check covers both buffers. Nothing is
    // in the map yet, so a later call for the clip tries afresh.
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b.buffer);
      if (b.tail) alDeleteBuffers(1, &b.tail);
      return nullptr;
    }
    b.repeats = static_cast<int>(whole);
    it = buffers_.emplace(clip.get(), std::move(b)).first;
  }
  // The count starts at 0, so a new buffer leaves here with one user. The returned pointer stays
  // valid while other clips come and go, as map entries do not move.
  ++it->second.users;
  return &it->second;
}

// Call this only after the source has let go of the buffers, or OpenAL will not delete them.
void OpenAlBackend::ReleaseBuffer(const AudioClip* clip) {
  auto it = buffers_.find(clip);
  if (it == buffers_.end() || --it->second.users > 0) return;
  alDeleteBuffers(1, &it->second.buffer);
  if (it->second.tail) alDeleteBuffers(1, &it->second.tail);
  buffers_.erase(it);
}

// Also makes the context current when the voice exists, so callers can use the source straight
// away.
const OpenAlBackend::Source* OpenAlBackend::Find(VoiceId id) const {
  auto it = sources_.find(id);
  if (it == sources_.end()) return nullptr;
  Use();
  return &it->second;
}

void OpenAlBackend::SetListenerGain(float gain) {
  Use();
  alListenerf(AL_GAIN, gain);
}

void OpenAlBackend::CreateSource(VoiceId id, const std::shared_ptr<const AudioClip>& clip) {
  // A voice created again starts with a fresh source. If it was the last user of its clip, the
  // buffer is deleted here and uploaded again below.
  DestroySource(id);
  Use();
  Source s;
  alGetError();
  alGenSources(1, &s.source);
  if (alGetError() != AL_NO_ERROR) return; // out of sources: this voice stays silent
  alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  if (const Buffer* b = AcquireBuffer(clip)) {
    // A clip that plays its samples exactly once is attached directly. Others are queued: two
    // repeats and a tail become buffer, buffer, tail.
    if (b->repeats == 1 && !b->tail) {
      alSourcei(s.source, AL_BUFFER, static_cast<ALint>(b->buffer));
    } else {
      // The repeats one after another; looping, the source goes round the whole queue.
      std::vector<ALuint> queue(static_cast<std::size_t>(b->repeats), b->buffer);
      if (b->tail) queue.push_back(b->tail);
      alSourceQueueBuffers(s.source, static_cast<ALsizei>(queue.size()), queue.data());
    }
    // Set only when a buffer was acquired, so DestroySource releases exactly what was taken.
    // Without one the voice still has a source, which plays nothing.
    s.clip = clip.get();
  }
  sources_[id] = s;
}

void OpenAlBackend::DestroySource(VoiceId id) {
  auto it = sources_.find(id);
  if (it == sources_.end()) return;
  Use();
  // The order matters: a source must be stopped before its buffers can be detached, and setting
  // buffer 0 also empties a queue. Only then can ReleaseBuffer delete them.
  alSourceStop(it->second.source);
  alSourcei(it->second.source, AL_BUFFER, 0);
  alDeleteSources(1, &it->second.source);
  if (it->second.clip) ReleaseBuffer(it->second.clip);
  sources_.erase(it);
}

void OpenAlBackend::SetSourceGain(VoiceId id, float gain) {
  if (const Source* s = Find(id)) alSourcef(s->source, AL_GAIN, gain);
}

// Pitch changes the playing speed too: at 2 the clip sounds an octave higher and lasts half as
// long.
void OpenAlBackend::SetSourcePitch(VoiceId id, float pitch) {
  if (const Source* s = Find(id)) alSourcef(s->source, AL_PITCH, pitch);
}

void OpenAlBackend::SetSourceLooping(VoiceId id, bool looping) {
  if (const Source* s = Find(id)) alSourcei(s->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

// A paused source carries on from where it was; one already playing starts again from the
// beginning.
void OpenAlBackend::PlaySource(VoiceId id) {
  if (const Source* s = Find(id)) alSourcePlay(s->source);
}

void OpenAlBackend::PauseSource(VoiceId id) {
  if (const Source* s = Find(id)) alSourcePause(s->source);
}

// Unlike a pause, this loses the position, so the next play starts at the beginning.
void OpenAlBackend::StopSource(VoiceId id) {
  if (const Source* s = Find(id)) alSourceStop(s->source);
}

} // namespace audio
