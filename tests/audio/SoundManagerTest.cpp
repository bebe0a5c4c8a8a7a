// The sound manager: finding or making the instance, first-run volume seeding, the end-of-frame
// sound effect, music by name, loudness through the volumes, and the small scene components.

#include <gtest/gtest.h>

#include "audio/GameMusic.h"
#include "audio/PlaySFX_OnClick.h"
#include "audio/PlaySfxOnEnable.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "progress/GlobalValue.h"
#include "support/HeadlessEngine.h"
#include "support/TempAssets.h"

using progress::GlobalValue;

namespace {

// The three volumes differ from one another, so a test that mixed two of them up would fail.
// "Silent" is a known name with a null entry, which the manager must treat differently from a name
// that is not here at all.
const char* kTable = R"({"kind": "AudioPlayer", "GlobalVolume": 0.8, "MusicVolume": 0.5, "SFXVolume": 0.6,
  "audio": {"Buy": {"path": "audio/Buy.wav", "length": 0.5}, "ButtonSound": {"path": "b.wav"},
            "PopUp": {"path": "p.wav"}, "GameMusic": {"path": "m.ogg", "length": 60}, "Silent": null}})";

struct SoundFixture : ::testing::Test {
  testsupport::HeadlessEngine h;
  // Built from h's data path, so h has to stay declared above it. The constructor writes the table
  // here before a test body can call Ins, which is when the table is read.
  testsupport::TempAssets assets{h.data().path()};
  audio::AudioManager& am = audio::AudioManager::Current();

  SoundFixture() { assets.Write("AudioPlayer.json", kTable); }

  // Gives clip names in the order of the history, with music and effects mixed. Checks that depend
  // on the kind of sound read the entry's music flag instead.
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const auto& r : am.History()) names.push_back(r.clipName);
    return names;
  }
};

using SoundManagerTest = SoundFixture;

TEST_F(SoundManagerTest, FirstRunSeedsVolumesOnceThenThePlayersValuesStay) {
  SoundManager* sm = SoundManager::Ins();
  // The table's GlobalVolume, MusicVolume and SFXVolume are stored under other keys: GlobalVolume,
  // GlobalMusicVolume and GlobalSoundVolume. The default of -1 tells a key that was never written
  // from one that holds a volume.
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("GlobalVolume", -1), 0.8f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("GlobalMusicVolume", -1), 0.5f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("GlobalSoundVolume", -1), 0.6f);
  EXPECT_EQ(engine::Prefs::GetInt("FirstRun", 0), 1);
  EXPECT_FLOAT_EQ(am.GlobalVolume(), 0.8f);
  // The global volume goes to two places, the audio manager and the master output. A sound played
  // through the manager is therefore scaled by it twice.
  EXPECT_FLOAT_EQ(audio::AudioOutput::Current().MasterVolume(), 0.8f);
  EXPECT_FLOAT_EQ(am.GlobalMusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(am.GlobalSoundsVolume(), 0.6f);

  // The player changes a volume; the next sound manager (next run) keeps it.
  GlobalValue::SetGlobalMusicVolume(0.2f);
  h->Destroy(&sm->GetObject());
  // Runs a frame after Destroy so that the next Ins makes a new manager instead of finding this
  // one.
  h.Step(1);
  h.data().UsePrefs(); // reopen the store from disk, as the next launch does
  SoundManager::Ins();
  // The table still says 0.5 for music. FirstRun is already 1, so the second manager skips the
  // seeding and takes 0.2 from the store, while the untouched global volume keeps its seeded 0.8.
  EXPECT_FLOAT_EQ(GlobalValue::GlobalMusicVolume(), 0.2f);
  EXPECT_FLOAT_EQ(am.GlobalMusicVolume(), 0.2f);
  EXPECT_FLOAT_EQ(GlobalValue::GlobalVolume(), 0.8f);
}

TEST_F(SoundManagerTest, MissingTablePlaysNothingButAppliesStoredVolumes) {
  // Has to happen before Ins, because the manager reads the table when it is made.
  std::filesystem::remove(assets.path() / "AudioPlayer.json");
  GlobalValue::SetGlobalSoundVolume(0.4f);
  SoundManager* sm = SoundManager::Ins();
  EXPECT_EQ(sm->audioPlayer, nullptr);
  // A run without the table does not count as the first run, so the flag stays unset. The stored
  // 0.4 is applied all the same, and the global volume, which nobody stored, falls back to 1.
  EXPECT_EQ(engine::Prefs::GetInt("FirstRun", 0), 0);
  EXPECT_FLOAT_EQ(am.GlobalSoundsVolume(), 0.4f);
  EXPECT_FLOAT_EQ(am.GlobalVolume(), 1.0f);
  sm->PlaySoundFX("Buy");
  sm->PlayMusic("GameMusic", 1, true, false);
  h.Step(2);
  EXPECT_TRUE(am.History().empty());
}

TEST_F(SoundManagerTest, EffectStartsAtTheEndOfTheFrameItWasAskedFor) {
  class Asker : public engine::Component {
  public:
    // Starts as true, so the test also fails if OnGui never runs in frame 2.
    bool playedBeforeEnd = true;
    void OnFrame() override {
      if (engine::Time::FrameCount() == 2) SoundManager::Ins()->PlaySoundFX("Buy");
    }
    // OnGui comes after OnFrame in the same frame but before its end. An empty history here shows
    // that the request made in OnFrame is still waiting.
    void OnGui() override {
      if (engine::Time::FrameCount() == 2) playedBeforeEnd = !audio::AudioManager::Current().History().empty();
    }
  };
  auto* asker = h->CreateObject("Asker")->AddComponent<Asker>();
  h.Step(1);
  EXPECT_TRUE(am.History().empty());
  h.Step(1);
  EXPECT_FALSE(asker->playedBeforeEnd);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Buy"}));
}

TEST_F(SoundManagerTest, LoudnessFollowsTheThreeVolumesAndTheMasterOutput) {
  SoundManager* sm = SoundManager::Ins();
  sm->GlobalVolumeChanged(0.5f);
  sm->GlobalSoundVolumeChanged(1.0f);
  sm->GlobalMusicVolumeChanged(0.5f);
  sm->PlaySoundFX("Buy");
  sm->PlayMusic("GameMusic", 0.8f, true, false);
  h.Step(1);
  ASSERT_EQ(am.History().size(), 2u);
  // Both sounds start in the same frame and their order in the history is not part of the
  // contract, so the music flag decides which entry is which.
  const auto& effect = am.History()[1].music ? am.History()[0] : am.History()[1];
  const auto& music = am.History()[1].music ? am.History()[1] : am.History()[0];
  EXPECT_FLOAT_EQ(effect.loudness, 0.25f);           // 0.5 global x 0.5 master
  // The requested 0.8 times the music volume 0.5 times 0.25 (global 0.5 x master 0.5) gives 0.1.
  EXPECT_FLOAT_EQ(music.fullLoudness, 0.8f * 0.5f * 0.25f);
  // Audio played outside the audio manager (the car's engine) is scaled by the master only.
  audio::AudioOutput& out = audio::AudioOutput::Current();
  const audio::VoiceId engineSound = out.CreateVoice(audio::AudioClip::Make("engine"));
  out.SetVolume(engineSound, 1.0f);
  EXPECT_FLOAT_EQ(out.EffectiveVolume(engineSound), 0.5f);
}

// A null entry and an unknown name both play nothing, but an unknown name is also logged as an
// error.
TEST_F(SoundManagerTest, UnknownNamesAreLoggedAndEntriesWithoutAClipAreSkippedSilently) {
  SoundManager* sm = SoundManager::Ins();
  sm->PlayMusic("Silent", 1, true, false);
  sm->PlaySoundFX("Silent");
  h.Step(1);
  EXPECT_TRUE(am.History().empty());
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "Silent"));
  sm->PlaySoundFX("Nope");
  sm->PlayMusic("AlsoNope", 1, true, false);
  h.Step(1);
  EXPECT_TRUE(am.History().empty());
  // The quotes are part of the search. Without them the message about "AlsoNope" would also
  // satisfy the check for "Nope".
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "\"Nope\""));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "\"AlsoNope\""));
}

TEST_F(SoundManagerTest, MusicCanBePausedResumedAndStoppedByName) {
  SoundManager* sm = SoundManager::Ins();
  sm->PlayMusic("GameMusic", 1, true, false);
  h.Step(1);
  sm->PauseMusic("GameMusic");
  auto live = am.LiveEntries();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_TRUE(live[0].paused);
  sm->ResumeMusic("GameMusic");
  // The list is fetched again because live was taken while the music was paused.
  EXPECT_FALSE(am.LiveEntries()[0].paused);
  sm->StopMusic("GameMusic");
  h.RunFor(1.1); // fades out over a second, then ends
  EXPECT_EQ(am.LiveCount(), 0u);
}

TEST_F(SoundManagerTest, InsFindsAPlacedOneOrMakesOneAndItSurvivesSceneLoads) {
  assets.Write("scenes/Placed.json", R"({"objects": [{"name": "Audio", "components": [{"type": "SoundManager"}]},
                                                    {"name": "Second", "components": [{"type": "SoundManager"}]}]})");
  assets.Write("scenes/Empty.json", R"({"objects": []})");
  ASSERT_TRUE(h->Scenes().Load("Placed"));
  // Two placed sound managers coexist; Ins takes the first and keeps it.
  EXPECT_EQ(h->FindComponents<SoundManager>().size(), 2u);
  SoundManager* sm = SoundManager::Ins();
  // Ins picks the first of the two in scene order. Loading the empty scene then removes the second
  // one, since just the manager that Ins took is kept.
  EXPECT_EQ(sm->GetObject().Name(), "Audio");
  ASSERT_TRUE(h->Scenes().Load("Empty"));
  EXPECT_EQ(SoundManager::Ins(), sm);
  EXPECT_EQ(h->FindComponents<SoundManager>().size(), 1u);
  // With none anywhere, Ins makes "SoundManager".
  h->Destroy(&sm->GetObject());
  h.Step(1);
  EXPECT_EQ(SoundManager::Ins()->GetObject().Name(), "SoundManager");
}

TEST_F(SoundManagerTest, GameMusicStartsWhenItsSceneStarts) {
  assets.Write("scenes/Level.json",
               R"({"objects": [{"name": "Music", "components": [{"type": "GameMusic", "volume": 0.4, "persist": true}]}]})");
  ASSERT_TRUE(h->Scenes().Load("Level"));
  // Loading the scene creates the component but does not start it. The music is asked for in the
  // first frame and starts within it.
  EXPECT_TRUE(am.History().empty());
  h.Step(1);
  ASSERT_EQ(am.History().size(), 1u);
  const auto& r = am.History()[0];
  EXPECT_EQ(r.clipName, "GameMusic");
  EXPECT_TRUE(r.music);
  EXPECT_FLOAT_EQ(r.volume, 0.4f);
  // The scene file sets volume and persist but not loop, so looping comes from the component
  // itself.
  EXPECT_TRUE(r.loop);
  EXPECT_TRUE(r.persist);
}

TEST_F(SoundManagerTest, PlaySfxOnEnableWaitsForGameTime) {
  engine::Object* popup = h->CreateObject("Popup");
  // Made inactive before the component is added, so that the enabling happens below, when the time
  // scale is already 0.
  popup->SetActive(false);
  popup->AddComponent<PlaySfxOnEnable>();
  engine::Time::SetTimeScale(0);
  popup->SetActive(true);
  // Two seconds of frames at time scale 0 add no game time, so the delay does not advance. After
  // that the sound is still missing at 0.45 s and there by 0.55 s.
  h.RunFor(2.0);
  EXPECT_TRUE(am.History().empty());
  engine::Time::SetTimeScale(1);
  h.RunFor(0.45);
  EXPECT_TRUE(am.History().empty());
  h.RunFor(0.1);
  EXPECT_EQ(Played(), (std::vector<std::string>{"PopUp"}));
}

TEST_F(SoundManagerTest, ClickSoundFollowsTheButtonWhileShown) {
  engine::Object* o = h->CreateObject("btnPlay");
  auto* button = o->AddComponent<ui::Button>();
  auto* click = o->AddComponent<PlaySFX_OnClick>();
  // The test never sets btn; the component finds the Button on its own object, which is why the
  // Button is added first.
  EXPECT_EQ(click->btn.Get(), button);
  button->onClick.Invoke();
  h.Step(1);
  EXPECT_EQ(Played(), (std::vector<std::string>{"ButtonSound"}));
  click->SetEnabled(false);
  button->onClick.Invoke();
  h.Step(1);
  // The button still fires its click, but the disabled component no longer answers, so the count
  // stays at the one sound from before.
  EXPECT_EQ(am.History().size(), 1u);
}

} // namespace
