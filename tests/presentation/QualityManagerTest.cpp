// The quality level chosen from the device's memory and what each level applies; the device
// figures in the log; the player's stored choice and the settings buttons; the shipped records
// and the scenes that start the game.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/device/LocalConfig.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleSettings.h"
#include "presentation/GraphicsOptions.h"
#include "presentation/QualityManager.h"
#include "support/HeadlessEngine.h"
#include "support/TempAssets.h"

namespace {

using engine::Log;
using engine::LogLevel;
using render::QualitySettings;
using vehicle::VehicleSettings;

// The index is the quality level: kRecords[2] is the record for level 2. The last test also
// compares this exact order with the lists in the shipped scenes.
const char* kRecords[] = {"quality/Low", "quality/Medium", "quality/High", "quality/Full"};

class QualityManagerTest : public ::testing::Test {
protected:
  testsupport::HeadlessEngine h;
  // Built from the data folder of h, so h must stay declared above it: members are constructed in
  // order of declaration.
  testsupport::TempAssets assets{h.data().path()};
  QualityManager* qm = nullptr;

  QualityManagerTest() {
    Log::SetEchoLevel(LogLevel::Error);
    // The same folder that Device() writes its profile into.
    device::LocalConfig::SetDataFolder(h.data().path());
    for (const char* r : kRecords) assets.CopyFromGame(std::string(r) + ".json");
    assets.CopyFromGame("scenes/SceneOrder.json");
    // A scene with nothing but the manager, its records listed in level order. debugLogs is on
    // here because the logging test expects the device figures after a plain load.
    assets.Write("scenes/Quality.json", R"({"objects": [{"id": 1, "name": "QualityManager", "components": [
        {"type": "QualityManager", "debugLogs": true,
         "qualityLevels": ["quality/Low", "quality/Medium", "quality/High", "quality/Full"]}]}]})");
  }
  // These settings are static and outlive the fixture, so they are put back here; otherwise a
  // level applied by one test would still be in force in the next.
  ~QualityManagerTest() override {
    QualitySettings::Reset();
    VehicleSettings::SetSkidMarksSuppressed(false);
    VehicleSettings::SetParticlesSuppressed(false);
    device::DeviceInfo::ReportDriverGraphicsMemory(0);
    Log::SetEchoLevel(LogLevel::Debug);
  }

  // Describes the device for the next scene load, so call it before Load(). The stream is a
  // temporary: the file is closed and complete when the statement ends.
  void Device(int systemMB, int processors = 8, int graphicsMB = 1024) {
    std::ofstream(h.data().path() / "DeviceProfile.json")
        << "{\"systemMemoryMB\": " << systemMB << ", \"processorCount\": " << processors
        << ", \"graphicsMemoryMB\": " << graphicsMB << "}";
  }
  // Loads the small scene and steps one frame before looking for the manager, so callers see the
  // level already applied. The result is null if no manager is found, hence the ASSERT_TRUE around
  // the calls. A repeated call points qm at the newly found manager.
  QualityManager* Load() {
    EXPECT_TRUE(h->Scenes().Load("Quality"));
    h.Step();
    qm = h->FindComponent<QualityManager>();
    return qm;
  }
  // What the engine and the vehicle package were given, as a level's record would say it.
  static std::vector<int> Applied() {
    // The order is texture limit, vsync count, shadows, skid marks, particles. The last two are
    // stored as "suppressed" and so are inverted: 1 means the effect is shown.
    return {static_cast<int>(QualitySettings::MasterTextureLimit()), QualitySettings::VSyncCount(),
            QualitySettings::ShadowsOn() ? 1 : 0, VehicleSettings::SkidMarksSuppressed() ? 0 : 1,
            VehicleSettings::ParticlesSuppressed() ? 0 : 1};
  }
};

TEST_F(QualityManagerTest, MemoryAloneChoosesTheLevelAndItsRecordIsApplied) {
  struct Case {
    int memory, processors, graphics, level;
  };
  // The memory values sit on both sides of each limit: 2048 is still level 0 and 2049 is level 1,
  // 3072 and 3073 part levels 1 and 2, 4596 and 4597 part levels 2 and 3. The other figures pull
  // the opposite way: 64 processors with 2000 MB stay at level 0, one processor with 4597 MB gets
  // level 3.
  const Case cases[] = {
      {512, 2, 256, 0},   {2000, 64, 24576, 0}, {2048, 8, 1024, 0}, {2049, 8, 1024, 1},
      {3072, 8, 1024, 1}, {3073, 8, 1024, 2},   {4096, 8, 1024, 2}, {4596, 8, 1024, 2},
      {4597, 1, 64, 3},   {16384, 16, 8192, 3},
  };
  // texture limit, vsync, shadows, skid marks, particles.
  const std::vector<int> expected[] = {{2, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memory);
    EXPECT_EQ(QualityManager::LevelForMemory(c.memory), c.level);
    Device(c.memory, c.processors, c.graphics);
    ASSERT_TRUE(Load());
    EXPECT_EQ(qm->_level, c.level);
    EXPECT_EQ(qm->_systemMemorySize, c.memory);
    EXPECT_EQ(qm->_processorCount, c.processors);
    EXPECT_EQ(qm->_graphicsMemorySize, c.graphics);
    // The level picks the row: 3072 MB gives level 1, so texture limit 1, vsync 1, no shadows,
    // skid marks shown and no particles.
    EXPECT_EQ(Applied(), expected[c.level]);
  }
}

TEST_F(QualityManagerTest, DeviceFiguresAreLoggedOnlyWithDebugLogsAndTheLevelAppliesEitherWay) {
  Device(2000, 6, 512);
  ASSERT_TRUE(Load());
  std::vector<std::string> lines;
  for (const auto& l : Log::Lines())
    if (l.text.rfind("Processors: ", 0) == 0 || l.text.rfind("RAM: ", 0) == 0 || l.text.rfind("vRAM: ", 0) == 0)
      lines.push_back(l.text);
  // Comparing the whole list also checks the order of the lines and that none is logged twice.
  EXPECT_EQ(lines, (std::vector<std::string>{"Processors: 6", "RAM: 2000", "vRAM: 512"}));

  // Clears what the load applied, so that the texture limit of 2 checked below must come from the
  // second call. The log is cleared for the same reason: the load has already written the device
  // figures.
  QualitySettings::Reset();
  Log::Clear();
  qm->debugLogs = false;
  qm->AutoChooseQualityLevel();
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(Applied(), (std::vector<int>{2, 1, 0, 0, 0}));
}

TEST_F(QualityManagerTest, WithoutARecordForTheLevelNothingIsApplied) {
  Device(8192);
  ASSERT_TRUE(Load());
  QualitySettings::Reset();
  VehicleSettings::SetSkidMarksSuppressed(false);
  // 8192 MB chooses level 3, but only indices 0 and 1 are left in the list.
  qm->qualityLevels.resize(2);
  qm->AutoChooseQualityLevel();
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no quality record for level 3"));
  // Shadows on and a texture limit of 0 are the state left by Reset(), which shows that the failed
  // choice changed nothing.
  EXPECT_TRUE(QualitySettings::ShadowsOn());
  EXPECT_EQ(QualitySettings::MasterTextureLimit(), 0);
  EXPECT_FALSE(VehicleSettings::SkidMarksSuppressed());
  // A record path that names nothing keeps the cheap defaults (and says so).
  assets.Write("scenes/Broken.json", R"({"objects": [{"id": 1, "name": "QualityManager", "components": [
      {"type": "QualityManager", "qualityLevels": ["quality/Low", "quality/Nope", "quality/High", "quality/Full"]}]}]})");
  // 2500 MB lies between 2049 and 3072 and so chooses level 1, the entry whose path names nothing.
  Device(2500);
  ASSERT_TRUE(h->Scenes().Load("Broken"));
  h.Step();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "quality/Nope"));
  // Differs from the Medium row {1, 1, 0, 1, 0] only in the skid marks, which stay off here
  // because no record was read to turn them on.
  EXPECT_EQ(Applied(), (std::vector<int>{1, 1, 0, 0, 0}));
}

TEST_F(QualityManagerTest, TheStoredChoiceWinsAndTheSettingsButtonCyclesAndKeepsIt) {
  Device(2000);
  ASSERT_TRUE(Load());
  engine::Object* o = h->CreateObject("GraphicsOptions");
  auto* options = o->AddComponent<GraphicsOptions>();
  options->qualityManager = qm;
  options->txtQuality = h->CreateObject("txtQuality")->AddComponent<ui::Text>();
  options->txtShowFps = h->CreateObject("txtShowFps")->AddComponent<ui::Text>();
  engine::Object* counter = h->CreateObject("FPSCounter");
  options->fpsCounter = counter;
  // The references are set before this step, and the labels and the hidden counter are checked
  // after it.
  h.Step();
  EXPECT_FALSE(counter->ActiveSelf());
  EXPECT_EQ(options->txtQuality->text, "Quality: Auto (Low)");
  EXPECT_EQ(options->txtShowFps->text, "FPS counter: Off");

  // Five presses make a full round: from automatic through the four levels and back to automatic,
  // where the 2000 MB device gives level 0 again.
  const char* labels[] = {"Quality: Low", "Quality: Medium", "Quality: High", "Quality: Full", "Quality: Auto (Low)"};
  const int levels[] = {0, 1, 2, 3, 0};
  for (int i = 0; i < 5; ++i) {
    options->NextQuality();
    EXPECT_EQ(options->txtQuality->text, labels[i]);
    EXPECT_EQ(qm->_level, levels[i]);
  }
  options->NextQuality();
  options->NextQuality();
  options->NextQuality(); // High
  options->ToggleFps();
  EXPECT_TRUE(counter->ActiveSelf());
  EXPECT_EQ(options->txtShowFps->text, "FPS counter: On");
  // Saved first, because the store is read again below.
  engine::Prefs::Save();

  // The next run (a fresh scene start, the store read again) starts at High on a 2 GB device.
  h.data().UsePrefs();
  QualitySettings::Reset();
  ASSERT_TRUE(Load());
  // The stored choice sets the level in use, while the automatic level still reports what the
  // memory alone would give.
  EXPECT_EQ(qm->_level, 2);
  EXPECT_EQ(qm->AutomaticLevel(), 0);
  EXPECT_TRUE(QualitySettings::ShadowsOn());
  // Asked through a static call, as the freshly loaded scene holds no GraphicsOptions.
  EXPECT_TRUE(GraphicsOptions::FpsShown());
  // A stored value that is no level counts as automatic.
  engine::Prefs::SetInt(QualityManager::kOverrideKey, 9);
  // 9 is outside levels 0 to 3 and is not clamped to the highest one.
  EXPECT_EQ(QualityManager::StoredOverride(), QualityManager::kAutomatic);
}

TEST_F(QualityManagerTest, TheScenesThatStartTheGameChooseTheLevel) {
  assets.CopyFromGame("scenes/Boot.json");
  assets.CopyFromGame("scenes/Game.json");
  for (const char* scene : {"Boot", "Game"}) {
    SCOPED_TRACE(scene);
    // Read as data: the game scene is large, and only its quality manager matters here.
    const auto data = engine::Assets::LoadJson(std::string("scenes/") + scene);
    ASSERT_TRUE(data);
    int managers = 0;
    for (const auto& o : (*data)["objects"])
      for (const auto& c : o["components"])
        if (c["type"] == "QualityManager") {
          ++managers;
          // The list position decides which record a level gets, so the order must match as well
          // as the names.
          EXPECT_EQ(c["qualityLevels"], nlohmann::json(std::vector<std::string>(std::begin(kRecords), std::end(kRecords))));
        }
    EXPECT_EQ(managers, 1);
  }
  // Boot is small enough to be run for real: 2000 MB must give the Low values, shadows off and
  // texture limit 2.
  Device(2000);
  ASSERT_TRUE(h->Scenes().Load("Boot"));
  h.Step();
  EXPECT_FALSE(QualitySettings::ShadowsOn());
  EXPECT_EQ(QualitySettings::MasterTextureLimit(), 2);
}

} // namespace
