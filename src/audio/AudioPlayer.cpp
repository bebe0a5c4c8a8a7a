/*
 * Reads a JSON sound table into three volumes and a map from sound names to clips. LoadAhead walks
 * the same entries beforehand and passes the clip loader the same name, path and length that Load
 * passes later, so a change to how an entry is read must reach both. A bad volume or entry is
 * logged and skipped without giving up the rest of the table.
 */
#include "audio/AudioPlayer.h"

#include <nlohmann/json.hpp>

#include "platform/audio/ClipLoader.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"

namespace {

// An entry's length in seconds: its own, or the default.
double LengthOf(const nlohmann::json& entry) {
  // The presence check must come first, because indexing a const JSON object with a missing key is
  // not allowed. A length that is not a number falls back to the default without a log line.
  return entry.contains("length") && entry["length"].is_number() ? entry["length"].get<double>()
                                                                 : audio::AudioClip::kDefaultLengthSeconds;
}

bool HasPath(const nlohmann::json& entry) {
  return entry.is_object() && entry.contains("path") && entry["path"].is_string();
}

} // namespace

void AudioPlayer::LoadAhead(const std::string& resourcePath) {
  const auto j = engine::Assets::LoadJson(resourcePath);
  if (!j || !j->is_object() || !j->contains("audio") || !(*j)["audio"].is_object()) return; // Load will say
  for (const auto& [name, entry] : (*j)["audio"].items())
    if (HasPath(entry)) audio::ClipLoader::LoadAhead(name, entry["path"].get<std::string>(), LengthOf(entry));
}

std::shared_ptr<AudioPlayer> AudioPlayer::Load(const std::string& resourcePath) {
  const auto j = engine::Assets::LoadJson(resourcePath);
  if (!j) {
    engine::Log::Warning("sound table " + resourcePath + " is missing; the game plays no sounds");
    return nullptr;
  }
  if (!j->is_object() || j->value("kind", std::string()) != "AudioPlayer") {
    engine::Log::Error("asset " + resourcePath + " is not a sound table; the game plays no sounds");
    return nullptr;
  }
  auto player = std::make_shared<AudioPlayer>();
  // A missing key silently keeps the member's default of 1. A value such as 1.5 is logged and the
  // default is kept as well; 0 and 1 themselves are accepted.
  auto readVolume = [&](const char* key, float& out) {
    if (!j->contains(key)) return;
    const auto& v = (*j)[key];
    if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1)
      out = v.get<float>();
    else
      engine::Log::Error("sound table " + resourcePath + ": " + key + " must be a number from 0 to 1");
  };
  readVolume("GlobalVolume", player->GlobalVolume);
  readVolume("MusicVolume", player->MusicVolume);
  readVolume("SFXVolume", player->SFXVolume);
  if (j->contains("audio") && (*j)["audio"].is_object()) {
    for (const auto& [name, entry] : (*j)["audio"].items()) {
      if (entry.is_null()) {
        // Storing the key with a null clip keeps a deliberately silent name distinct from an
        // unknown one; an entry without a usable path gets no key at all.
        player->audio[name] = nullptr;
        continue;
      }
      if (!HasPath(entry)) {
        engine::Log::Error("sound table " + resourcePath + ": entry " + name + " needs a path");
        continue;
      }
      // The sound file when there is one, else the game's own synthesised sound of that length.
      player->audio[name] = audio::ClipLoader::Load(name, entry["path"].get<std::string>(), LengthOf(entry));
    }
  }
  return player;
}
