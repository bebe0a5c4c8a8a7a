#include "platform/audio/ClipLoader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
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
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return DecodeBytes(name, path, bytes, file);
}

namespace {

// libsndfile reads the bytes in memory through these.
struct Memory {
  std::span<const std::uint8_t> bytes;
  sf_count_t at = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size()); }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<Memory*>(user);
  const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
  sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->at + offset : size + offset;
  m->at = std::clamp<sf_count_t>(to, 0, size);
  return m->at;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
  auto* m = static_cast<Memory*>(user);
  const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - m->at);
  if (n > 0) std::memcpy(out, m->bytes.data() + m->at, static_cast<std::size_t>(n));
  m->at += n;
  return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemoryTell(void* user) { return static_cast<Memory*>(user)->at; }

} // namespace

std::shared_ptr<const AudioClip> ClipLoader::DecodeBytes(const std::string& name, const std::string& path,
                                                         std::span<const std::uint8_t> bytes, const std::string& what) {
  SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  Memory memory{bytes, 0};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (!sf) {
    engine::Log::Error("sound " + what + " cannot be read: " + sf_strerror(nullptr));
    return nullptr;
  }
  std::vector<std::int16_t> samples;
  if (info.channels >= 1 && info.channels <= 2) {
    // Read in pieces until the data ends: the header's frame count is a claim, not a promise
    // (a damaged file may announce far more than it holds).
    std::vector<std::int16_t> piece(static_cast<std::size_t>(kPieceFrames) * static_cast<std::size_t>(info.channels));
    for (;;) {
      const sf_count_t got = sf_readf_short(sf, piece.data(), kPieceFrames);
      if (got <= 0) break;
      samples.insert(samples.end(), piece.begin(), piece.begin() + got * info.channels);
      if (samples.size() >= kMaxSamples) {
        engine::Log::Warning("sound " + what + " is longer than the game plays; cut short");
        break;
      }
    }
  }
  sf_close(sf);
  if (samples.empty() || info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    engine::Log::Error("sound " + what + " has no mono or stereo samples");
    return nullptr;
  }
  return std::make_shared<const AudioClip>(name, path, std::move(samples), info.samplerate, info.channels);
}

void ClipLoader::ClearCache() { Cache().clear(); }

} // namespace audio
