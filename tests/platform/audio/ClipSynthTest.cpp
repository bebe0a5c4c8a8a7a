/*
 * Checks the sounds the game makes for itself instead of reading recordings. Names, paths and
 * lengths come from the game's own JSON data, go through ClipLoader or straight to ClipSynth, and
 * the resulting samples are measured for loudness and compared with each other. ClipLoader keeps
 * the clips it has made in a cache shared by the whole process, so the test that compares two ways
 * of making them clears it before each round. Sample comparisons are exact, which works only
 * because rendering is repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLoader.h"
#include "platform/audio/ClipSynth.h"
#include "platform/engine/Assets.h"

namespace audio {
namespace {

// Gives the level as a share of full scale: a constant 16384 yields 0.5. Summing in double keeps
// the squares from overflowing, and an empty clip reads as 0, so it fails the loudness checks
// instead of dividing by zero.
double Rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (auto v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

// The clip lists a scene gives its components by file ("crashWoodSound": ["audio/X.wav"]).
void CollectClipLists(const nlohmann::json& object, std::vector<std::string>& paths) {
  // A missing key yields an empty array, so objects without components or children simply add
  // nothing.
  for (const auto& component : object.value("components", nlohmann::json::array()))
    if (component.contains("crashWoodSound"))
      for (const auto& p : component["crashWoodSound"]) paths.push_back(p.get<std::string>());
  // Goes down depth first, adding an object's own paths before those of its children.
  for (const auto& child : object.value("children", nlohmann::json::array())) CollectClipLists(child, paths);
}

TEST(ClipSynthTest, EveryClipOfTheSoundTableIsMadeAndSoundsOwnAndTimely) {
  const auto table = engine::Assets::LoadJson("AudioPlayer");
  ASSERT_TRUE(table.has_value());
  // Holds the clips accepted so far. Comparing each new clip with all earlier ones covers every
  // pair once.
  std::map<std::string, std::shared_ptr<const AudioClip>> clips;
  for (const auto& [name, entry] : (*table)["audio"].items()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ClipSynth::HasRecipe(name));
    const double length = entry["length"].get<double>();
    auto clip = ClipLoader::Load(name, entry["path"].get<std::string>(), length);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->HasSamples());
    EXPECT_EQ(clip->Path(), entry["path"].get<std::string>());
    // A clip holds a whole number of samples, so its length may miss the table's by up to one
    // sample period.
    EXPECT_NEAR(clip->Length(), length, 1.0 / clip->SampleRate());
    EXPECT_GT(Rms(clip->Samples()), 0.01);
    for (const auto& [other, otherClip] : clips) EXPECT_NE(clip->Samples(), otherClip->Samples()) << other;
    clips[name] = clip;
  }
  EXPECT_GE(clips.size(), 13u);

  // The wood-crash clips of the driving scene are files too, made after their names.
  const auto scene = engine::Assets::LoadJson("scenes/Game");
  ASSERT_TRUE(scene.has_value());
  std::vector<std::string> paths;
  for (const auto& root : (*scene)["objects"]) CollectClipLists(root, paths);
  EXPECT_EQ(paths.size(), 3u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // The recipe name is the file name without folder or extension: "audio/X.wav" gives "X".
    const std::string name = std::filesystem::path(path).stem().string();
    EXPECT_TRUE(ClipSynth::HasRecipe(name));
    // The scene states no length for these clips, so 0.0 is passed and the result must still be
    // audible.
    auto clip = ClipLoader::Load(name, path, 0.0);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(Rms(clip->Samples()), 0.01);
    // The map still holds the sound table's clips, so a crash sound may not equal one of those
    // either.
    for (const auto& [other, otherClip] : clips) EXPECT_NE(clip->Samples(), otherClip->Samples()) << other;
    clips[name] = clip;
  }
}

TEST(ClipSynthTest, ClipsMadeAheadOnThreadsAreTheClipsMadeInPlace) {
  // The window's run makes the sound table's clips on threads while the window opens; what is
  // heard must be exactly what the first frame would have made itself.
  const auto table = engine::Assets::LoadJson("AudioPlayer");
  ASSERT_TRUE(table.has_value());
  std::map<std::string, std::shared_ptr<const AudioClip>> inPlace;
  // Without this, clips cached by an earlier test could be handed back and nothing would be made
  // in place here.
  ClipLoader::ClearCache();
  for (const auto& [name, entry] : (*table)["audio"].items())
    inPlace[name] = ClipLoader::Load(name, entry["path"].get<std::string>(), entry["length"].get<double>());
  // Forces the second round to make new clips. The first ones live on through the shared pointers
  // in `inPlace`, so both sets can be compared.
  ClipLoader::ClearCache();
  // Every clip is started before the first is asked for, so several may be in the making at once.
  for (const auto& [name, entry] : (*table)["audio"].items()) {
    ClipLoader::LoadAhead(name, entry["path"].get<std::string>(), entry["length"].get<double>());
    ClipLoader::LoadAhead(name, entry["path"].get<std::string>(), entry["length"].get<double>()); // once only
  }
  for (const auto& [name, entry] : (*table)["audio"].items()) {
    SCOPED_TRACE(name);
    // Asked for while its thread may still be at it: waits for that one.
    const auto ahead = ClipLoader::Load(name, entry["path"].get<std::string>(), entry["length"].get<double>());
    const auto& made = inPlace[name];
    ASSERT_NE(ahead, nullptr);
    EXPECT_NE(ahead, made); // made again, not kept from before
    EXPECT_EQ(ahead->Samples(), made->Samples());
    EXPECT_EQ(ahead->SampleRate(), made->SampleRate());
    EXPECT_EQ(ahead->Channels(), made->Channels());
    EXPECT_DOUBLE_EQ(ahead->Length(), made->Length());
    EXPECT_EQ(ahead->Path(), made->Path());
    // Kept: the next ask gives the same clip.
    EXPECT_EQ(ClipLoader::Load(name, entry["path"].get<std::string>(), entry["length"].get<double>()), ahead);
  }
}

TEST(ClipSynthTest, MusicKeepsOneLoopThatRepeatsToTheWholeSound) {
  for (const char* name : {"GameMusic", "MenuMusic"}) {
    SCOPED_TRACE(name);
    const double length = 20.5; // not a whole number of loops
    const auto clip = ClipSynth::Make(name, "", length);
    ASSERT_TRUE(clip->Repeats());
    // Fewer than 11 seconds of samples are stored for a sound of 20.5 seconds, while Length and
    // Frames still speak of the whole sound.
    EXPECT_LT(clip->Samples().size(), static_cast<std::size_t>(11 * ClipSynth::kSampleRate));
    EXPECT_DOUBLE_EQ(clip->Length(), length);
    const std::vector<std::int16_t> whole = ClipSynth::Render(name, length);
    ASSERT_EQ(clip->Frames(), whole.size());
    const std::vector<std::int16_t>& loop = clip->Samples();
    std::size_t differ = 0;
    // Past the loop's end the index wraps to its first sample. Differences are counted and checked
    // once, as one expectation per sample could flood the output with failures.
    for (std::size_t i = 0; i < whole.size(); ++i) differ += whole[i] != loop[i % loop.size()];
    EXPECT_EQ(differ, 0u);
  }
  // A sound shorter than one loop is kept whole.
  EXPECT_FALSE(ClipSynth::Make("GameMusic", "", 3.0)->Repeats());
  EXPECT_FALSE(ClipSynth::Make("Buy", "", 0.6)->Repeats());
}

TEST(ClipSynthTest, SameNameAndLengthGiveTheSameSamples) {
  // Two separate renders must agree, so a generator that carried its state from one call to the
  // next would show up here.
  EXPECT_EQ(ClipSynth::Render("Buy", 0.6), ClipSynth::Render("Buy", 0.6));
  // Adding 0.5 before the cast rounds to the nearest sample; a product a hair below a whole number
  // would otherwise lose one.
  EXPECT_EQ(ClipSynth::Render("Buy", 0.6).size(), static_cast<std::size_t>(0.6 * ClipSynth::kSampleRate + 0.5));
  EXPECT_GT(Rms(ClipSynth::EngineLoop()->Samples()), 0.01);
  EXPECT_GT(Rms(ClipSynth::SkidLoop()->Samples()), 0.01);
  EXPECT_GT(Rms(ClipSynth::Impact()->Samples()), 0.01);
}

} // namespace
} // namespace audio
