#pragma once
// A named sound: the resource path of its file, its length, and (once a decoder has read the
// file) its samples. Clips are immutable once made and shared between the sound table, the
// audio manager and the output voices that play them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

class AudioClip {
public:
  // Length used when the file has not been decoded and no length was given.
  static constexpr double kDefaultLengthSeconds = 1.0;

  // A clip known by name and path only. A length that is not a positive finite number
  // counts as unknown and becomes kDefaultLengthSeconds.
  explicit AudioClip(std::string name, std::string path = {},
                     double lengthSeconds = kDefaultLengthSeconds);
  // A decoded clip: interleaved 16-bit samples; the length follows from them. Bad formats
  // (rate or channels not positive) keep the samples but fall back to the default length.
  AudioClip(std::string name, std::string path, std::vector<std::int16_t> samples,
            int sampleRate, int channels);

  // A decoded clip whose samples are one period that repeats from its start to fill
  // `lengthSeconds` (the last repeat cut short where the length ends inside it): music made of a
  // loop keeps one loop in memory, not its whole length. A length that is not longer than the
  // samples (or not a positive finite number) gives the clip above.
  AudioClip(std::string name, std::string path, std::vector<std::int16_t> period, int sampleRate, int channels,
            double lengthSeconds);

  static std::shared_ptr<const AudioClip> Make(std::string name, std::string path = {},
                                               double lengthSeconds = kDefaultLengthSeconds);

  const std::string& Name() const { return name_; }
  // Resource path of the sound file ("audio/Buy.wav"); empty for a clip made in code.
  const std::string& Path() const { return path_; }
  double Length() const { return length_; }

  bool HasSamples() const { return !samples_.empty(); }
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  // Whether Samples() is one period that repeats over Length(); then the clip plays Frames()
  // frames in all (else Frames() is what Samples() holds).
  bool Repeats() const { return frames_ > SampleFrames(); }
  std::size_t Frames() const { return frames_; }
  std::size_t SampleFrames() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }

  // The same sound: the same object, or the same name read from the same file (a clip
  // loaded twice from one asset is still that clip).
  bool SameSound(const AudioClip& other) const;

private:
  std::string name_;
  std::string path_;
  double length_ = kDefaultLengthSeconds;
  std::vector<std::int16_t> samples_;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::size_t frames_ = 0;
};

} // namespace audio
