/*
 * Checks how a clip settles its length and when two clips count as the same sound. The length
 * comes from a given duration, from decoded samples with their rate and channels, or from samples
 * repeated to fill a longer time, and it falls back to one second when none of these is usable.
 * Clips are built directly, with no output or manager, so each table row stands alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioClip.h"

namespace audio {
namespace {

TEST(AudioClipTest, LengthFallsBackToOneSecondWhenUnknown) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double given;
    double expected;
  } cases[] = {{2.5, 2.5}, {0.01, 0.01}, {0.0, 1.0}, {-3.0, 1.0}, {nan, 1.0}, {inf, 1.0}};
  // Only a finite length above zero is kept, however short; zero, negative, NaN and infinite
  // values all become 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_DOUBLE_EQ(AudioClip("Buy", "audio/Buy.wav", c.given).Length(), c.expected);
  }
  EXPECT_DOUBLE_EQ(AudioClip("Buy").Length(), 1.0);
}

TEST(AudioClipTest, DecodedClipTakesItsLengthFromItsSamples) {
  const struct {
    std::size_t sampleCount;
    int rate;
    int channels;
    // Length is samples / channels / rate: 44100 samples in two channels are 22050 frames, which
    // last 0.5 s at 44100 Hz.
    double expected;
  } cases[] = {
      {44100, 44100, 1, 1.0}, {44100, 44100, 2, 0.5}, {11025, 22050, 1, 0.5},
      {0, 44100, 1, 1.0},     // nothing decoded: unknown
      {1000, 0, 1, 1.0},      // bad format: unknown
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sampleCount << " samples at " << c.rate << " Hz x" << c.channels);
    const AudioClip clip("Engine", "audio/Engine.wav", std::vector<std::int16_t>(c.sampleCount), c.rate,
                         c.channels);
    EXPECT_DOUBLE_EQ(clip.Length(), c.expected);
    // The samples are kept as given even when the rate is unusable and the length falls back.
    EXPECT_EQ(clip.Samples().size(), c.sampleCount);
  }
}

TEST(AudioClipTest, SamplesThatRepeatFillTheGivenLength) {
  const struct {
    double length;
    bool repeats;
    std::size_t frames;
    double expected;
  } cases[] = {
      {2.5, true, 55125, 2.5},   // 2.5 periods of 1 s at 22050 Hz
      {1.0, false, 22050, 1.0},  // not longer than the samples: a plain clip
      {0.5, false, 22050, 1.0},
      {-1.0, false, 22050, 1.0},
      {std::numeric_limits<double>::infinity(), false, 22050, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const AudioClip clip("Music", "", std::vector<std::int16_t>(22050, 7), 22050, 1, c.length);
    EXPECT_EQ(clip.Repeats(), c.repeats);
    EXPECT_EQ(clip.Frames(), c.frames);
    EXPECT_DOUBLE_EQ(clip.Length(), c.expected);
    // Repeating changes the frame count, not the storage: 55125 frames are still served from 22050
    // samples.
    EXPECT_EQ(clip.Samples().size(), 22050u);
  }
  // With no samples there is nothing to repeat, even though 5 s is longer than the clip.
  EXPECT_FALSE(AudioClip("Empty", "", {}, 22050, 1, 5.0).Repeats());
}

TEST(AudioClipTest, SameSoundIsTheSameObjectOrTheSameNamedFile) {
  const AudioClip buy("Buy", "audio/Buy.wav");
  const struct {
    AudioClip other;
    bool same;
  } cases[] = {
      {AudioClip("Buy", "audio/Buy.wav", 3.0), true},   // loaded twice
      {AudioClip("Buy", "audio/Buy2.wav"), false},
      {AudioClip("Collect", "audio/Buy.wav"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.other.Name() + " " + c.other.Path());
    EXPECT_EQ(buy.SameSound(c.other), c.same);
  }
  // Clips made in code have no file to compare: only the object itself is the same sound.
  const AudioClip coded("Crash");
  EXPECT_TRUE(coded.SameSound(coded));
  EXPECT_FALSE(coded.SameSound(AudioClip("Crash")));
}

} // namespace
} // namespace audio
