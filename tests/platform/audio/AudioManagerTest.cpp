/*
 * Drives the audio manager against a real output object, moving time on only through explicit
 * updates. Playing a clip returns a handle that tests as false once its sound has ended, and the
 * tests compare that handle with the output's voices, the live entries and the play history.
 * Loudness is worked out from the entry's volume, its group's volume, the global and master
 * volumes and, for music, a fade of one second. The fade and the clip position move only in
 * Update, so a check made right after a call sees the state before any time has passed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioOutput.h"

namespace audio {
namespace {

using ClipPtr = std::shared_ptr<const AudioClip>;

// Frames of 1/32 s add up exactly, so fade and clip times in the tests are exact.
constexpr double kFrame = 1.0 / 32.0;

// The clips differ in length on purpose of use: the effect ends within a test's first half second,
// while 60 s of music outlasts the times played here.
class AudioManagerTest : public testing::Test {
protected:
  // Runs whole frames for `seconds` of real time.
  void Advance(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame instead of truncating: 0.28125 s gives 9 frames
    // and 1 s gives 32. Zero seconds runs no update at all.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) audio.Update(kFrame);
  }

  // Must stay declared before the manager, which is constructed with it. Members are built in this
  // order and destroyed in reverse, so the output outlives the manager.
  AudioOutput output;
  AudioManager audio{output};
  ClipPtr buy = AudioClip::Make("Buy", "audio/Buy.wav", 0.3);
  ClipPtr menuMusic = AudioClip::Make("GameMusic", "audio/GameMusic.ogg", 60.0);
  ClipPtr raceMusic = AudioClip::Make("RaceMusic", "audio/RaceMusic.ogg", 60.0);
};

TEST_F(AudioManagerTest, LoudnessIsVolumeTimesGroupTimesGlobalTimesMaster) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float master, global, sounds, music;
    float effect;    // an effect's loudness factor
    // In the fifth row the effect gets 0.8 * 0.5 * 0.5 = 0.2, and music gets 0.6 * 0.8 * 0.5 *
    // 0.25 = 0.06.
    float musicFull; // music at volume 0.6, faded in
  } cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.6f},
      {0.5f, 0.5f, 1.0f, 1.0f, 0.25f, 0.15f}, // the player's master volume counts twice
      {1.0f, 1.0f, 0.4f, 1.0f, 0.4f, 0.6f},   // the sounds volume leaves music alone
      {1.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0.3f},   // and the music volume leaves effects alone
      {0.8f, 0.5f, 0.5f, 0.25f, 0.2f, 0.06f},
      {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
      {1.0f, 1.0f, 2.0f, nan, 1.0f, 0.0f},    // clamped: 2 -> 1, NaN -> 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "master " << c.master << " global " << c.global << " sounds "
                                    << c.sounds << " music " << c.music);
    // Clears the history so that indexes 0 and 1 below are this row's effect and music. All four
    // volumes are then set anew for each row.
    audio.Reset();
    output.SetMasterVolume(c.master);
    audio.SetGlobalVolume(c.global);
    audio.SetGlobalSoundsVolume(c.sounds);
    audio.SetGlobalMusicVolume(c.music);

    const AudioEntry effect = audio.PlaySound(buy);
    const AudioEntry music = audio.PlayMusic(menuMusic, 0.6f, true, false);
    EXPECT_FLOAT_EQ(effect.Loudness(), c.effect);
    // An effect has no fade-in, so its loudness at the start is already the full one. The music's
    // record gives its full loudness separately, because its fade has only begun.
    EXPECT_FLOAT_EQ(audio.History()[0].loudness, c.effect);
    EXPECT_FLOAT_EQ(audio.History()[1].fullLoudness, c.musicFull);
    Advance(1.0);
    EXPECT_FLOAT_EQ(music.Loudness(), c.musicFull);
  }
}

TEST_F(AudioManagerTest, VolumeChangesReachWhatIsAlreadyPlaying) {
  // The effect lasts 2 s so that it is still playing after the one second that the music needs to
  // fade in.
  const AudioEntry effect = audio.PlaySound(AudioClip::Make("Confetti", "audio/Confetti.wav", 2.0));
  const AudioEntry music = audio.PlayMusic(menuMusic, 1.0f, true, false);
  Advance(1.0);

  output.SetMasterVolume(0.5f);
  audio.SetGlobalVolume(0.5f);
  audio.SetGlobalMusicVolume(0.8f);
  audio.SetGlobalSoundsVolume(0.4f);
  // Music is now at 0.5 * 0.5 * 0.8 = 0.2 and the effect at 0.5 * 0.5 * 0.4 = 0.1, with no update
  // in between.
  EXPECT_FLOAT_EQ(music.Loudness(), 0.2f);
  EXPECT_FLOAT_EQ(effect.Loudness(), 0.1f);
}

TEST_F(AudioManagerTest, MusicFadesInOverOneSecond) {
  const AudioEntry music = audio.PlayMusic(menuMusic, 0.8f, true, false);
  const struct {
    double at;
    float loudness;
  } checkpoints[] = {{0.0, 0.0f}, {0.25, 0.2f}, {0.5, 0.4f}, {1.0, 0.8f}, {3.0, 0.8f}};
  double now = 0.0;
  for (const auto& c : checkpoints) {
    SCOPED_TRACE(c.at);
    // Checkpoints are absolute times, so only the difference is played. At 0.25 s the fade is 0.25
    // and the loudness 0.25 * 0.8 = 0.2.
    Advance(c.at - now);
    now = c.at;
    EXPECT_FLOAT_EQ(music.Loudness(), c.loudness);
  }
}

TEST_F(AudioManagerTest, StoppedMusicFadesOutThenEnds) {
  const struct {
    double fadedInFor; // before Stop
    double after;      // seconds after Stop
    bool alive;
    float loudness;
  } cases[] = {
      {1.0, 0.0, true, 1.0f}, {1.0, 0.5, true, 0.5f}, {1.0, 1.0, false, 0.0f},
      // The fade moves at a fixed rate: half faded in, it is silent in half a second.
      {0.5, 0.25, true, 0.25f}, {0.5, 0.5, false, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "faded in " << c.fadedInFor << " s, " << c.after << " s after stop");
    audio.Reset();
    const AudioEntry music = audio.PlayMusic(menuMusic, 1.0f, true, false);
    Advance(c.fadedInFor);
    music.Stop();
    // Stop only marks the music as stopping. With no time passed it is still alive at its old
    // loudness, as the first row expects.
    EXPECT_TRUE(music.IsStopping());
    Advance(c.after);
    EXPECT_EQ(music.IsAlive(), c.alive);
    EXPECT_FLOAT_EQ(music.Loudness(), c.loudness);
    // The voice must be released together with the entry, at the moment the fade reaches zero.
    EXPECT_EQ(output.VoiceCount(), c.alive ? 1u : 0u);
  }
}

TEST_F(AudioManagerTest, NewMusicCrossfadesWithTheCurrentOne) {
  const AudioEntry menu = audio.PlayMusic(menuMusic, 1.0f, true, false);
  Advance(1.0);
  const AudioEntry race = audio.PlayMusic(raceMusic, 0.5f, true, false);
  // Starting other music stops the current one by itself; the two then fade in opposite directions
  // at the same time.
  EXPECT_TRUE(menu.IsStopping());

  Advance(0.5);
  EXPECT_FLOAT_EQ(menu.Loudness(), 0.5f);
  // Half faded in at volume 0.5 makes 0.25, while the old music is halfway down from 1.
  EXPECT_FLOAT_EQ(race.Loudness(), 0.25f);
  Advance(0.5);
  EXPECT_FALSE(menu);
  EXPECT_FLOAT_EQ(race.Loudness(), 0.5f);
  EXPECT_FALSE(audio.FindMusic(menuMusic));
  EXPECT_EQ(audio.FindMusic(raceMusic), race);
}

TEST_F(AudioManagerTest, AskingForTheCurrentMusicAgainKeepsItPlaying) {
  const AudioEntry music = audio.PlayMusic(menuMusic, 0.7f, true, false);
  Advance(1.0);
  // Paused first, so that the call below also has to resume the music.
  music.Pause();

  // The same clip loaded a second time counts as the same music.
  const ClipPtr reloaded = AudioClip::Make("GameMusic", "audio/GameMusic.ogg", 60.0);
  // The existing entry comes back with the new volume, loop and persist values applied. No second
  // start is recorded in the history.
  EXPECT_EQ(audio.PlayMusic(reloaded, 0.5f, false, true), music);
  EXPECT_EQ(audio.History().size(), 1u);
  EXPECT_FALSE(music.IsPaused());
  EXPECT_FLOAT_EQ(music.Loudness(), 0.5f); // no new fade-in
  const AudioManager::LiveEntry live = audio.LiveEntries().at(0);
  EXPECT_FALSE(live.loop);
  EXPECT_TRUE(live.persist);
  // The loop flag must reach the voice in the output as well as the manager's own entry.
  EXPECT_FALSE(output.Loop(output.Voices().at(0)));
}

TEST_F(AudioManagerTest, FindPauseResumeStop) {
  // The clip's 1.5 s are used up in three played halves, with a 5 s pause after the first that
  // must not count.
  const ClipPtr shortMusic = AudioClip::Make("Jingle", "audio/Jingle.ogg", 1.5);
  audio.PlaySound(buy);
  const AudioEntry music = audio.PlayMusic(shortMusic, 1.0f, false, false);
  EXPECT_EQ(audio.FindMusic(shortMusic), music);
  EXPECT_FALSE(audio.FindMusic(buy)); // effects are not music
  AudioEntry none = audio.FindMusic(raceMusic);
  EXPECT_FALSE(none);
  none.Pause(); // harmless
  none.Stop();

  // Paused music holds its fade and its place in the clip.
  Advance(0.5);
  music.Pause();
  Advance(5.0);
  ASSERT_TRUE(music);
  EXPECT_TRUE(music.IsPaused());
  ASSERT_EQ(output.VoiceCount(), 1u); // the effect is over
  EXPECT_EQ(output.State(output.Voices().at(0)), AudioOutput::VoiceState::Paused);
  EXPECT_FLOAT_EQ(music.Loudness(), 0.5f);
  music.Resume();
  Advance(0.5);
  EXPECT_FLOAT_EQ(music.Loudness(), 1.0f);
  Advance(0.5); // 1.5 s played: the clip is over
  EXPECT_FALSE(music);

  // Stopped music is still found while it fades out, but music started after it wins.
  const AudioEntry first = audio.PlayMusic(menuMusic, 1.0f, true, false);
  first.Stop();
  EXPECT_EQ(audio.FindMusic(menuMusic), first);
  // Music that is already stopping is not revived by asking for it again: a new entry starts
  // beside it, with the same clip.
  const AudioEntry second = audio.PlayMusic(menuMusic, 1.0f, true, false);
  EXPECT_NE(second, first);
  EXPECT_EQ(audio.FindMusic(menuMusic), second);

  // Paused music has nothing to fade out: Stop ends it at once.
  second.Pause();
  second.Stop();
  EXPECT_FALSE(second);
}

TEST_F(AudioManagerTest, EntriesThatDoNotLoopEndAfterTheirClip) {
  const struct {
    bool music;
    double length;
    bool loop;
    // Times sit one frame either side of the end. A 0.3 s clip is alive after 9 frames (0.28125 s)
    // and over after 10 (0.3125 s).
    double played;
    bool alive;
  } cases[] = {
      {false, 0.3, false, 0.28125, true}, {false, 0.3, false, 0.3125, false},
      {false, 0.0, false, 0.96875, true}, {false, 0.0, false, 1.0, false}, // unknown length: 1 s
      {true, 2.0, false, 1.96875, true},  {true, 2.0, false, 2.0, false},
      {true, 0.5, true, 10.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.music ? "music " : "effect ") << c.length << " s loop " << c.loop
                                    << " after " << c.played << " s");
    audio.Reset();
    const ClipPtr clip = AudioClip::Make("Clip", "audio/Clip.wav", c.length);
    const AudioEntry entry = c.music ? audio.PlayMusic(clip, 1.0f, c.loop, false) : audio.PlaySound(clip);
    Advance(c.played);
    EXPECT_EQ(entry.IsAlive(), c.alive);
    EXPECT_EQ(output.VoiceCount(), c.alive ? 1u : 0u);
  }
}

TEST_F(AudioManagerTest, SceneUnloadEndsAllButPersistentMusic) {
  const AudioEntry effect = audio.PlaySound(buy);
  const AudioEntry sceneMusic = audio.PlayMusic(menuMusic, 1.0f, true, false);
  Advance(0.5);
  // Starting this music stops the scene's music, which was half faded in. After the next 0.25 s it
  // is at 0.25, still alive when the scene unloads.
  const AudioEntry keptMusic = audio.PlayMusic(raceMusic, 1.0f, true, true);
  Advance(0.25);

  audio.OnSceneUnloaded();
  EXPECT_FALSE(effect);
  EXPECT_FALSE(sceneMusic); // even while fading out
  ASSERT_TRUE(keptMusic);
  EXPECT_EQ(output.VoiceCount(), 1u);
  // The kept music had faded in for 0.25 s before the unload, so 0.75 s more brings it to exactly
  // 1.
  Advance(0.75);
  EXPECT_FLOAT_EQ(keptMusic.Loudness(), 1.0f); // its fade-in went on
}

TEST_F(AudioManagerTest, EntriesEndWhenTheOutputDropsTheirVoice) {
  const AudioEntry music = audio.PlayMusic(menuMusic, 1.0f, true, true);
  // The voices disappear here without any call to the manager. It finds out in its next update and
  // ends the entry, even though the music loops and persists.
  output.Reset();
  audio.Update(kFrame);
  EXPECT_FALSE(music);
  EXPECT_EQ(audio.LiveCount(), 0u);
}

TEST_F(AudioManagerTest, HistoryRecordsEveryStartUpToItsCap) {
  output.SetMasterVolume(0.5f);
  audio.SetGlobalVolume(0.5f);
  audio.PlaySound(buy);
  audio.PlayMusic(menuMusic, 0.7f, true, true);
  audio.PlayMusic(raceMusic, 0.4f, false, false);

  const struct {
    const char* clip;
    bool music;
    float volume;
    bool loop, persist;
    float loudness, fullLoudness;
  } expected[] = {
      {"Buy", false, 1.0f, false, false, 0.25f, 0.25f},
      {"GameMusic", true, 0.7f, true, true, 0.0f, 0.175f},
      {"RaceMusic", true, 0.4f, false, false, 0.0f, 0.1f},
  };
  ASSERT_EQ(audio.History().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const AudioManager::PlayRecord& r = audio.History()[i];
    // Sequence numbers count starts from 1, so they run one ahead of the index until old records
    // drop out.
    EXPECT_EQ(r.sequence, i + 1);
    EXPECT_EQ(r.clipName, expected[i].clip);
    EXPECT_EQ(r.music, expected[i].music);
    EXPECT_FLOAT_EQ(r.volume, expected[i].volume);
    EXPECT_EQ(r.loop, expected[i].loop);
    EXPECT_EQ(r.persist, expected[i].persist);
    EXPECT_FLOAT_EQ(r.loudness, expected[i].loudness);
    EXPECT_FLOAT_EQ(r.fullLoudness, expected[i].fullLoudness);
  }

  // With the three earlier starts this makes kMaxHistory + 3 in all, so the oldest three records
  // go and numbers 4 to kMaxHistory + 3 remain.
  for (std::size_t i = 0; i < AudioManager::kMaxHistory; ++i) audio.PlaySound(buy);
  EXPECT_EQ(audio.History().size(), AudioManager::kMaxHistory);
  EXPECT_EQ(audio.History().front().sequence, 4u); // the three above dropped out first
  EXPECT_EQ(audio.History().back().sequence, AudioManager::kMaxHistory + 3);
}

TEST_F(AudioManagerTest, LiveEntriesShowWhatPlaysNow) {
  output.SetMasterVolume(0.5f);
  const AudioEntry effect = audio.PlaySound(buy);
  const AudioEntry music = audio.PlayMusic(menuMusic, 0.8f, true, true);
  // Short enough that the 0.3 s effect is still live, and a quarter of the music's fade.
  Advance(0.25);
  music.Pause();

  const std::vector<AudioManager::LiveEntry> live = audio.LiveEntries();
  ASSERT_EQ(live.size(), 2u);
  // Live entries are listed in the order they were started, effects and music together.
  EXPECT_EQ(live[0].entry, effect);
  EXPECT_EQ(live[0].clipName, "Buy");
  EXPECT_DOUBLE_EQ(live[0].position, 0.25);
  EXPECT_FLOAT_EQ(live[0].loudness, 0.5f);
  EXPECT_EQ(live[1].entry, music);
  EXPECT_EQ(live[1].sequence, 2u);
  EXPECT_TRUE(live[1].paused);
  EXPECT_DOUBLE_EQ(live[1].fade, 0.25);
  // The fade of 0.25 times volume 0.8 times master 0.5 gives 0.1; pausing leaves the reported
  // loudness as it was.
  EXPECT_FLOAT_EQ(live[1].loudness, 0.1f);
}

TEST_F(AudioManagerTest, ResetEndsEverythingAndRestoresTheDefaults) {
  const AudioEntry music = audio.PlayMusic(menuMusic, 1.0f, true, true);
  audio.SetGlobalVolume(0.2f);
  audio.SetGlobalMusicVolume(0.3f);
  audio.SetGlobalSoundsVolume(0.4f);

  // Reset ends even persistent music, at once and without a fade, unlike Stop or a scene unload.
  audio.Reset();
  EXPECT_FALSE(music);
  EXPECT_EQ(output.VoiceCount(), 0u);
  EXPECT_TRUE(audio.History().empty());
  EXPECT_FLOAT_EQ(audio.GlobalVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio.GlobalMusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio.GlobalSoundsVolume(), 1.0f);
  // Sequence numbers start over, but an old handle never comes back to life.
  audio.PlayMusic(menuMusic, 1.0f, true, true);
  EXPECT_EQ(audio.History().front().sequence, 1u);
  // The new music has the same clip and the same sequence number as the old one, so neither may be
  // what tells a handle whether its entry is alive.
  EXPECT_FALSE(music);
}

// Uses the shared current manager and output instead of the fixture's own pair.
TEST(AudioManagerCurrentTest, PlaysOnTheCurrentOutput) {
  AudioManager& audio = AudioManager::Current();
  // Compares addresses: the manager must play on that very output, otherwise the master volume set
  // next would not reach the effect.
  EXPECT_EQ(&audio.Output(), &AudioOutput::Current());
  AudioOutput::Current().SetMasterVolume(0.5f);
  const AudioEntry effect = audio.PlaySound(AudioClip::Make("Buy"));
  EXPECT_EQ(AudioOutput::Current().VoiceCount(), 1u);
  EXPECT_FLOAT_EQ(effect.Loudness(), 0.5f);
  // Both objects are shared, so they are reset to keep this test's sound and history from reaching
  // whatever uses them next.
  audio.Reset();
  AudioOutput::Current().Reset();
}

} // namespace
} // namespace audio
