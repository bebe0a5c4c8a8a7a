#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

constexpr int kRate = 44100;

// A steady 440 Hz tone at half of full scale.
std::shared_ptr<const AudioClip> Tone(double seconds) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(16000 * std::sin(2 * 3.14159265358979 * 440.0 * i / kRate));
  return std::make_shared<const AudioClip>("Tone", "", std::move(samples), kRate, 1);
}

double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

class OpenAlLoopbackTest : public testing::Test {
protected:
  void SetUp() override {
    if (!OpenAlBackend::LoopbackAvailable()) GTEST_SKIP() << "this OpenAL has no loopback device";
    auto backend = OpenAlBackend::OpenLoopback(kRate);
    ASSERT_NE(backend, nullptr);
    loopback = backend.get();
    output = std::make_unique<AudioOutput>(std::move(backend));
    manager = std::make_unique<AudioManager>(*output);
  }

  // Plays the tone as a sound effect and measures its level (after the mixer has settled).
  double PlayAndMeasure() {
    AudioEntry entry = manager->PlaySound(tone);
    loopback->Render(2048);
    const double rms = Rms(loopback->Render(8192));
    entry.Stop();
    loopback->Render(2048);
    return rms;
  }

  // The manager goes before the output, and the output (owning the backend) last.
  std::unique_ptr<AudioOutput> output;
  std::unique_ptr<AudioManager> manager;
  OpenAlBackend* loopback = nullptr;
  std::shared_ptr<const AudioClip> tone = Tone(1.0);
};

TEST_F(OpenAlLoopbackTest, HalfMasterVolumePlaysAtAQuarterOfTheLevel) {
  const double full = PlayAndMeasure();
  ASSERT_GT(full, 0.05);
  // The player's master volume: the audio manager's global volume and the output's master.
  manager->SetGlobalVolume(0.5f);
  output->SetMasterVolume(0.5f);
  const double half = PlayAndMeasure();
  std::cout << "tone RMS at master 1: " << full << ", at master 0.5: " << half << " (ratio " << half / full
            << ")\n";
  EXPECT_NEAR(half / full, 0.25, 0.01);
}

TEST_F(OpenAlLoopbackTest, SilentWhenNothingPlaysOrTheVoiceIsPaused) {
  EXPECT_LT(Rms(loopback->Render(4096)), 1e-6);
  const VoiceId voice = output->CreateVoice(tone);
  output->SetLoop(voice, true);
  output->Play(voice);
  loopback->Render(1024);
  EXPECT_GT(Rms(loopback->Render(4096)), 0.05);
  output->Pause(voice);
  loopback->Render(1024);
  EXPECT_LT(Rms(loopback->Render(4096)), 1e-6);
  EXPECT_EQ(loopback->SourceCount(), 1u);
  EXPECT_EQ(loopback->BufferCount(), 1u);
  output->DestroyVoice(voice);
  EXPECT_EQ(loopback->SourceCount(), 0u);
  EXPECT_EQ(loopback->BufferCount(), 0u);
}

TEST_F(OpenAlLoopbackTest, AClipThatRepeatsItsSamplesPlaysItsWholeLengthOnceOrRoundAndRound) {
  // 0.1 s of tone repeated to 0.35 s: three whole repeats and half of one.
  const auto& period = tone->Samples();
  const auto repeating = std::make_shared<const AudioClip>(
      "Loop", "", std::vector<std::int16_t>(period.begin(), period.begin() + kRate / 10), kRate, 1, 0.35);
  ASSERT_TRUE(repeating->Repeats());
  // Rms of each 50 ms window of the first half second.
  auto windows = [&] {
    std::vector<double> rms;
    for (int i = 0; i < 10; ++i) rms.push_back(Rms(loopback->Render(kRate / 20)));
    return rms;
  };
  const VoiceId once = output->CreateVoice(repeating);
  output->Play(once);
  const std::vector<double> played = windows();
  for (int i = 0; i < 6; ++i) EXPECT_GT(played[i], 0.05) << "window " << i;
  for (int i = 8; i < 10; ++i) EXPECT_LT(played[i], 1e-6) << "window " << i;
  EXPECT_EQ(loopback->BufferCount(), 1u);
  output->DestroyVoice(once);

  const VoiceId round = output->CreateVoice(repeating);
  output->SetLoop(round, true);
  output->Play(round);
  for (double rms : windows()) EXPECT_GT(rms, 0.05);
  output->DestroyVoice(round);
  EXPECT_EQ(loopback->BufferCount(), 0u);
}

TEST(OpenAlDeviceTest, NoDeviceFallsBackToSilenceWithOneLogLine) {
  engine::Log::Clear();
  auto backend = OpenAlBackend::OpenOrSilent("No Such Sound Device");
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->Name(), "null");
  ASSERT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "plays silently"));
  // The game goes on: voices on the silent backend work as always.
  AudioOutput output(std::move(backend));
  const VoiceId voice = output.CreateVoice(Tone(0.1));
  output.Play(voice);
  EXPECT_TRUE(output.IsPlaying(voice));
}

} // namespace
} // namespace audio
