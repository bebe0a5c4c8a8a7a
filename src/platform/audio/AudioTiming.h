#pragma once
// Small helpers the audio output and the audio manager share, so their voices and entries agree.

namespace audio {

// Volumes are 0..1; anything else (NaN included) is brought into range.
inline float Clamp01(float v) {
  if (!(v > 0.0f)) return 0.0f; // also catches NaN
  return v < 1.0f ? v : 1.0f;
}

// Frame times such as 1/60 s do not add up exactly; without this slack a fade or a clip would
// end one frame late. Output and manager use the same slack, so entries end with their voices.
inline constexpr double kTimeSlack = 1e-9;

} // namespace audio
