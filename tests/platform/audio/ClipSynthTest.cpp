#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLoader.h"
#include "platform/audio/ClipSynth.h"
#include "platform/engine/Assets.h"

namespace audio {
namespace {

double Rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (auto v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

TEST(ClipSynthTest, EveryClipOfTheSoundTableIsMadeAndSoundsOwnAndTimely) {
  const auto table = engine::Assets::LoadJson("AudioPlayer");
  ASSERT_TRUE(table.has_value());
  std::map<std::string, std::shared_ptr<const AudioClip>> clips;
  for (const auto& [name, entry] : (*table)["audio"].items()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ClipSynth::HasRecipe(name));
    const double length = entry["length"].get<double>();
    auto clip = ClipLoader::Load(name, entry["path"].get<std::string>(), length);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->HasSamples());
    EXPECT_EQ(clip->Path(), entry["path"].get<std::string>());
    EXPECT_NEAR(clip->Length(), length, 1.0 / clip->SampleRate());
    EXPECT_GT(Rms(clip->Samples()), 0.01);
    for (const auto& [other, otherClip] : clips) EXPECT_NE(clip->Samples(), otherClip->Samples()) << other;
    clips[name] = clip;
  }
  EXPECT_GE(clips.size(), 13u);
}

TEST(ClipSynthTest, SameNameAndLengthGiveTheSameSamples) {
  EXPECT_EQ(ClipSynth::Render("Buy", 0.6), ClipSynth::Render("Buy", 0.6));
  EXPECT_EQ(ClipSynth::Render("Buy", 0.6).size(), static_cast<std::size_t>(0.6 * ClipSynth::kSampleRate + 0.5));
  EXPECT_GT(Rms(ClipSynth::EngineLoop()->Samples()), 0.01);
  EXPECT_GT(Rms(ClipSynth::SkidLoop()->Samples()), 0.01);
}

} // namespace
} // namespace audio
