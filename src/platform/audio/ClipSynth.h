#pragma once
// The game's own sounds, made in code: every clip of the sound table has a recipe here (a
// click for buttons, a coin chime for purchases, a looping chord progression for the music),
// so the game sounds right without a single sound file. The same name and length always give
// the same samples. Names without a recipe get a short neutral blip.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

class AudioClip;

class ClipSynth {
public:
  static constexpr int kSampleRate = 22050;

  // Mono 16-bit samples of `name`, exactly `lengthSeconds` long (a length that is not a
  // positive number gets the recipe's natural length).
  static std::vector<std::int16_t> Render(const std::string& name, double lengthSeconds);
  // The clip of `name`, keeping `path` as its resource path.
  static std::shared_ptr<const AudioClip> Make(const std::string& name, const std::string& path,
                                               double lengthSeconds);

  // The car's looping sounds: an engine hum (one second, loops seamlessly; pitch it up with
  // speed) and a tyre squeal.
  static std::shared_ptr<const AudioClip> EngineLoop();
  static std::shared_ptr<const AudioClip> SkidLoop();
  // A car's crash into something: a thump and a clank, half a second.
  static std::shared_ptr<const AudioClip> Impact();
  // Makes the car's three clips on a thread of their own, so the first car to be enabled (in
  // the frame the driving scene starts) finds them made. Once a run; harmless to call again.
  static void MakeCarClipsAhead();

  // True when `name` has a recipe of its own.
  static bool HasRecipe(const std::string& name);
};

} // namespace audio
