#pragma once
// Turns an entry of the sound table into a playable clip: the sound file when the game's
// assets have it (WAV, OGG/Vorbis or FLAC, decoded whole), otherwise the clip the game
// synthesises for that name (ClipSynth), as long as the table says. Clips are kept for the
// rest of the run, so loading the table again costs nothing; any thread may ask for them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace audio {

class AudioClip;

class ClipLoader {
public:
  // `path` is a resource path ("audio/Buy.wav"), resolved against the asset folder.
  static std::shared_ptr<const AudioClip> Load(const std::string& name, const std::string& path,
                                               double lengthSeconds);
  // Starts making the clip Load gives for the same three on a thread of its own, so a later Load
  // finds it made (or waits for that one alone). The same clip either way: the same file, or the
  // same samples synthesised. Nothing happens for a clip made or being made already.
  static void LoadAhead(const std::string& name, const std::string& path, double lengthSeconds);
  // Decodes a sound file; null (with an error line) when it cannot be read.
  static std::shared_ptr<const AudioClip> Decode(const std::string& name, const std::string& path,
                                                 const std::string& file);
  // Decodes a sound file's bytes (`what` names them in log lines). A clip keeps at most
  // kMaxSamples samples (ten minutes of stereo at 48 kHz).
  static std::shared_ptr<const AudioClip> DecodeBytes(const std::string& name, const std::string& path,
                                                      std::span<const std::uint8_t> bytes, const std::string& what);
  static constexpr std::size_t kMaxSamples = 10 * 60 * 48000 * 2;
  static constexpr long kPieceFrames = 16384;
  // Forgets the kept clips.
  static void ClearCache();
};

} // namespace audio
