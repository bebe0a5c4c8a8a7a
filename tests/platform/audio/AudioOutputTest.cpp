/*
 * Drives the voice mixer over the silent backend and reads results from both sides: what the
 * output reports and what the backend was told. Time moves only when a test calls Update, so play
 * positions can be compared exactly and nothing waits on a real clock. Most tests make a voice,
 * change it by its id, advance some frames, then look up the backend source under the same id. The
 * later tests cover lifetimes: destroyed voices, a backend swapped under live voices, and the
 * shared output put back to its start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

using State = AudioOutput::VoiceState;
using SourceState = NullAudioBackend::SourceState;

// Frames of 1/32 s add up exactly, so times in the tests are exact.
constexpr double kFrame = 1.0 / 32.0;

// Steps in whole frames instead of one long update, so ends and wraps are met as in a running
// game; 32 frames make exactly one second.
void Advance(AudioOutput& output, int frames) {
  for (int i = 0; i < frames; ++i) output.Update(kFrame);
}

// The cast is to a reference, so a backend of any other type throws std::bad_cast here instead of
// being read as the wrong class.
const NullAudioBackend& Null(AudioOutput& output) {
  return dynamic_cast<const NullAudioBackend&>(output.Backend());
}

TEST(AudioOutputTest, MasterVolumeIsClampedAndScalesEveryVoice) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Shows both limits: master 1.5 with voice 2.0 gives 1.0 for each result, while 0.5 and 0.4
  // multiply to 0.2. NaN needs its own case because every ordered comparison with it is false, so
  // a careless clamp would let it through; it must read as 0.
  const struct {
    float master;
    float voice;
    float expectedMaster;
    float expectedVoice;
  } cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.5f, 0.5f}, {0.5f, 0.4f, 0.5f, 0.2f},
      {1.5f, 2.0f, 1.0f, 1.0f}, {-1.0f, 0.7f, 0.0f, 0.0f}, {nan, 0.7f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "master " << c.master << " voice " << c.voice);
    AudioOutput output;
    const VoiceId voice = output.CreateVoice(AudioClip::Make("Engine"));
    output.SetVolume(voice, c.voice);
    output.SetMasterVolume(c.master);
    EXPECT_FLOAT_EQ(output.MasterVolume(), c.expectedMaster);
    EXPECT_FLOAT_EQ(output.EffectiveVolume(voice), c.expectedVoice);
    // The backend hears the master volume as its listener gain, the voice volume per source.
    EXPECT_FLOAT_EQ(Null(output).ListenerGain(), c.expectedMaster);
    // The source must carry the voice's own volume without the master. With the master in both
    // places it would count twice: 0.5 * 0.5 * 0.4 = 0.1 instead of 0.2.
    EXPECT_FLOAT_EQ(Null(output).FindSource(voice)->gain, output.Volume(voice));
  }
}

// The expected position is frames / 32 * pitch on a clip of one second. Looping for 40 frames
// reaches 1.25 s and wraps to 0.25, and 8 frames at pitch 2 reach 0.5. Landing exactly on the end,
// as 32 frames do, already counts as finished.
TEST(AudioOutputTest, VoicesPlayThroughTheirClipInRealTime) {
  const struct {
    bool loop;
    float pitch;
    int frames;
    State state;
    double position;
  } cases[] = {
      {false, 1.0f, 16, State::Playing, 0.5},
      {false, 1.0f, 32, State::Stopped, 0.0}, // ended and rewound
      {true, 1.0f, 40, State::Playing, 0.25}, // wrapped around
      {false, 2.0f, 8, State::Playing, 0.5},
      {false, 2.0f, 16, State::Stopped, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " pitch " << c.pitch << " frames " << c.frames);
    AudioOutput output;
    const VoiceId voice = output.CreateVoice(AudioClip::Make("Horn", "", 1.0));
    output.SetLoop(voice, c.loop);
    output.SetPitch(voice, c.pitch);
    output.Play(voice);
    Advance(output, c.frames);
    EXPECT_EQ(output.State(voice), c.state);
    EXPECT_DOUBLE_EQ(output.Position(voice), c.position);
    EXPECT_EQ(Null(output).FindSource(voice)->state,
              c.state == State::Playing ? SourceState::Playing : SourceState::Stopped);
  }
}

TEST(AudioOutputTest, PauseHoldsThePlaceAndStopRewinds) {
  AudioOutput output;
  const VoiceId voice = output.CreateVoice(AudioClip::Make("Horn", "", 1.0));
  output.Play(voice);
  Advance(output, 8);
  output.Pause(voice);
  // Two seconds pass, twice the clip's length, so a position that still crept on while paused
  // could not stay at 0.25.
  Advance(output, 64);
  EXPECT_EQ(output.State(voice), State::Paused);
  EXPECT_DOUBLE_EQ(output.Position(voice), 0.25);
  EXPECT_EQ(Null(output).FindSource(voice)->state, SourceState::Paused);

  output.Play(voice);
  // Playing again resumes from the held place: 0.25 s plus 8 frames gives 0.5, where a restart
  // would give 0.25.
  Advance(output, 8);
  EXPECT_DOUBLE_EQ(output.Position(voice), 0.5);

  output.Stop(voice);
  EXPECT_EQ(output.State(voice), State::Stopped);
  EXPECT_DOUBLE_EQ(output.Position(voice), 0.0);
}

TEST(AudioOutputTest, GoneVoicesReadSilentAndTheirIdsAreNeverReused) {
  AudioOutput output;
  const VoiceId first = output.CreateVoice(AudioClip::Make("Horn"));
  output.SetVolume(first, 0.5f);
  output.DestroyVoice(first);

  // Every call on a gone voice is harmless; its id is not handed out again, by any output.
  output.Play(first);
  output.SetVolume(first, 1.0f);
  EXPECT_FALSE(output.HasVoice(first));
  EXPECT_FLOAT_EQ(output.EffectiveVolume(first), 0.0f);
  EXPECT_EQ(output.Clip(first), nullptr);
  EXPECT_EQ(Null(output).SourceCount(), 0u);
  // This output has made no voice yet, so ids counted per output would start over here and could
  // repeat one already given out.
  AudioOutput other;
  const VoiceId second = output.CreateVoice(AudioClip::Make("Horn"));
  const VoiceId third = other.CreateVoice(AudioClip::Make("Horn"));
  EXPECT_NE(second, first);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);

  // Cleared first so that the warning found below can only come from the call with no clip.
  engine::Log::Clear();
  EXPECT_EQ(output.CreateVoice(nullptr), kNoVoice);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "no clip"));
}

TEST(AudioOutputTest, NewBackendTakesOverTheLiveVoices) {
  AudioOutput output;
  const VoiceId engineSound = output.CreateVoice(AudioClip::Make("Engine"));
  output.SetVolume(engineSound, 0.4f);
  output.SetPitch(engineSound, 1.5f);
  output.SetLoop(engineSound, true);
  output.Play(engineSound);
  const VoiceId horn = output.CreateVoice(AudioClip::Make("Horn"));
  output.Play(horn);
  // One voice is left playing and the other paused, so the swap has to carry over each voice's
  // state and cannot simply start them all.
  output.Pause(horn);
  output.SetMasterVolume(0.5f);

  auto fresh = std::make_unique<NullAudioBackend>();
  // Taken before the move, since `fresh` is empty afterwards. The reference stays good for as long
  // as the output keeps this backend.
  const NullAudioBackend& backend = *fresh;
  output.SetBackend(std::move(fresh));

  EXPECT_FLOAT_EQ(backend.ListenerGain(), 0.5f);
  ASSERT_EQ(backend.SourceCount(), 2u);
  const NullAudioBackend::Source& e = *backend.FindSource(engineSound);
  EXPECT_EQ(e.clipName, "Engine");
  EXPECT_FLOAT_EQ(e.gain, 0.4f);
  EXPECT_FLOAT_EQ(e.pitch, 1.5f);
  EXPECT_TRUE(e.looping);
  EXPECT_EQ(e.state, SourceState::Playing);
  EXPECT_EQ(backend.FindSource(horn)->state, SourceState::Paused);
}

// Current() hands out one shared object, so what a test leaves in it would reach later users.
// Reset must drop the voices and also bring the backend's listener gain back to 1.
TEST(AudioOutputTest, CurrentOutputResetsToItsStart) {
  AudioOutput& output = AudioOutput::Current();
  EXPECT_EQ(&output, &AudioOutput::Current());
  const VoiceId voice = output.CreateVoice(AudioClip::Make("Engine"));
  output.SetMasterVolume(0.3f);

  output.Reset();
  EXPECT_FALSE(output.HasVoice(voice));
  EXPECT_EQ(output.VoiceCount(), 0u);
  EXPECT_FLOAT_EQ(output.MasterVolume(), 1.0f);
  EXPECT_FLOAT_EQ(Null(output).ListenerGain(), 1.0f);
}

} // namespace
} // namespace audio
