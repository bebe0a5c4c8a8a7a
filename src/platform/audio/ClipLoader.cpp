#include "platform/audio/ClipLoader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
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
using Made = std::shared_future<std::shared_ptr<const AudioClip>>;

// Every clip asked for, made or being made (on a thread of LoadAhead's, or by another caller).
struct Cache {
  std::mutex mutex;
  std::map<Key, Made> clips;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

Key KeyOf(const std::string& name, const std::string& path, double lengthSeconds) {
  std::string file;
  if (!path.empty()) {
    if (const auto found = engine::Assets::Resolve(path, "")) file = found->string();
  }
  return {name, path, lengthSeconds, file};
}

// The clip of `key`: from the file when there is one and it can be read, else synthesised.
std::shared_ptr<const AudioClip> MakeClip(const Key& key) {
  const auto& [name, path, lengthSeconds, file] = key;
  std::shared_ptr<const AudioClip> clip;
  if (!file.empty()) clip = ClipLoader::Decode(name, path, file);
  if (!clip) clip = ClipSynth::Make(name, path, lengthSeconds);
  return clip;
}

// The entry of `key`; a new one (with `promise` to fulfil) when there was none.
Made Entry(const Key& key, std::promise<std::shared_ptr<const AudioClip>>& promise, bool& isNew) {
  Cache& cache = TheCache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  const auto it = cache.clips.find(key);
  isNew = it == cache.clips.end();
  if (!isNew) return it->second;
  Made made = promise.get_future().share();
  cache.clips.emplace(key, made);
  return made;
}

} // namespace

std::shared_ptr<const AudioClip> ClipLoader::Load(const std::string& name, const std::string& path,
                                                  double lengthSeconds) {
  const Key key = KeyOf(name, path, lengthSeconds);
  std::promise<std::shared_ptr<const AudioClip>> promise;
  bool isNew = false;
  const Made made = Entry(key, promise, isNew);
  if (isNew) promise.set_value(MakeClip(key));
  return made.get(); // made ahead: waits for that thread, if it is still at it
}

void ClipLoader::LoadAhead(const std::string& name, const std::string& path, double lengthSeconds) {
  Key key = KeyOf(name, path, lengthSeconds);
  std::promise<std::shared_ptr<const AudioClip>> promise;
  bool isNew = false;
  Entry(key, promise, isNew);
  if (!isNew) return;
  ClipSynth::HasRecipe(name); // its recipes made here, so they outlive the threads below
  // Ended (waited for) at exit, after the cache they fill: it was made first.
  static std::mutex threadsMutex;
  static std::vector<std::future<void>> threads;
  const std::lock_guard<std::mutex> lock(threadsMutex);
  threads.push_back(std::async(std::launch::async, [key = std::move(key), promise = std::move(promise)]() mutable {
    promise.set_value(MakeClip(key));
  }));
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

void ClipLoader::ClearCache() {
  Cache& cache = TheCache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  cache.clips.clear();
}

} // namespace audio
