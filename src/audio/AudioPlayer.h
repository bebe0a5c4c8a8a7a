#pragma once
// The sound table: the three volumes seeded on the first run and the clips game code asks for by
// name. Loaded from the asset "AudioPlayer" (assets/AudioPlayer.json):
//
//   {"kind": "AudioPlayer", "GlobalVolume": 1, "MusicVolume": 0.7, "SFXVolume": 1,
//    "audio": {"Buy": {"path": "audio/Buy.wav", "length": 0.5}, "Unused": null}}
//
// A name mapped to null is a table entry with no clip (skipped silently when asked for).

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

class AudioPlayer {
public:
  float GlobalVolume = 1;
  float MusicVolume = 1;
  float SFXVolume = 1;
  std::map<std::string, std::shared_ptr<const audio::AudioClip>> audio;

  // The asset at `resourcePath`, or null when it is missing or not an AudioPlayer asset (logged).
  static std::shared_ptr<AudioPlayer> Load(const std::string& resourcePath);
  // Starts making the table's clips on threads of their own (see ClipLoader::LoadAhead): a Load
  // after it finds them made, the same clips it would have made itself.
  static void LoadAhead(const std::string& resourcePath);
};
