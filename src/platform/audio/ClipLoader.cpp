#include "platform/audio/ClipLoader.h"

#include <map>
#include <tuple>
#include <vector>

#include <sndfile.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipSynth.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

// Name, resource path, length and the file found for it (empty: none).
using Key = std::tuple<std::string, std::string, double, std::string>;

std::map<Key, std::shared_ptr<const AudioClip>>& Cache() {
  static std::map<Key, std::shared_ptr<const AudioClip>> cache;
  return cache;
}

} // namespace

std::shared_ptr<const AudioClip> ClipLoader::Load(const std::string& name, const std::string& path,
                                                  double lengthSeconds) {
  std::string file;
  if (!path.empty()) {
    if (const auto found = engine::Assets::Resolve(path, "")) file = found->string();
  }
  const Key key{name, path, lengthSeconds, file};
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const AudioClip> clip;
  if (!file.empty()) clip = Decode(name, path, file);
  if (!clip) clip = ClipSynth::Make(name, path, lengthSeconds);
  cache[key] = clip;
  return clip;
}

std::shared_ptr<const AudioClip> ClipLoader::Decode(const std::string& name, const std::string& path,
                                                    const std::string& file) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    engine::Log::Error("sound " + file + " cannot be read: " + sf_strerror(nullptr));
    return nullptr;
  }
  std::vector<std::int16_t> samples;
  if (info.frames > 0 && info.channels > 0) {
    samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_short(sf, samples.data(), info.frames);
    samples.resize(static_cast<std::size_t>(got > 0 ? got : 0) * static_cast<std::size_t>(info.channels));
  }
  sf_close(sf);
  if (samples.empty() || info.channels > 2) {
    engine::Log::Error("sound " + file + " has no mono or stereo samples");
    return nullptr;
  }
  return std::make_shared<const AudioClip>(name, path, std::move(samples), info.samplerate, info.channels);
}

void ClipLoader::ClearCache() { Cache().clear(); }

} // namespace audio
