/*
 * Builds clips and settles their length and frame count in the constructors, since nothing changes
 * them later. The period constructor first delegates to the decoded one, then raises both values
 * only if the asked length is usable.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <utility>

namespace audio {
namespace {

double KnownLengthOrDefault(double seconds) {
  return std::isfinite(seconds) && seconds > 0.0 ? seconds : AudioClip::kDefaultLengthSeconds;
}

} // namespace

AudioClip::AudioClip(std::string name, std::string path, double lengthSeconds)
    : name_(std::move(name)), path_(std::move(path)), length_(KnownLengthOrDefault(lengthSeconds)) {}

AudioClip::AudioClip(std::string name, std::string path, std::vector<std::int16_t> samples,
                     int sampleRate, int channels)
    : name_(std::move(name)), path_(std::move(path)), samples_(std::move(samples)),
      sampleRate_(sampleRate), channels_(channels) {
  double seconds = 0.0;
  if (sampleRate > 0 && channels > 0) {
    const auto frames = static_cast<double>(samples_.size() / static_cast<std::size_t>(channels));
    // 88200 samples in 2 channels are 44100 frames, so at 44100 Hz the clip lasts 1 second.
    seconds = frames / sampleRate;
  }
  length_ = KnownLengthOrDefault(seconds);
  // Equal to the stored frames here, so Repeats() is false unless the period constructor raises
  // it.
  frames_ = SampleFrames();
}

AudioClip::AudioClip(std::string name, std::string path, std::vector<std::int16_t> period, int sampleRate,
                     int channels, double lengthSeconds)
    : AudioClip(std::move(name), std::move(path), std::move(period), sampleRate, channels) {
  if (sampleRate_ <= 0 || channels_ <= 0 || samples_.empty() || !std::isfinite(lengthSeconds)) return;
  const double frames = std::round(lengthSeconds * sampleRate_);
  // One second stored at 44100 Hz and asked to last 2.5 gives 110250 frames, two and a half
  // repeats. The upper bound is checked before the cast to an integer.
  if (frames <= static_cast<double>(SampleFrames()) || frames > 1e12) return;
  frames_ = static_cast<std::size_t>(frames);
  length_ = lengthSeconds;
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, std::string path,
                                                 double lengthSeconds) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(path), lengthSeconds);
}

bool AudioClip::SameSound(const AudioClip& other) const {
  // Clips without a path match only as the same object, even when their names agree.
  return this == &other || (name_ == other.name_ && path_ == other.path_ && !path_.empty());
}

} // namespace audio
