// The analytics manager over the local analytics service: events before and after the dependency
// check, the level event names, an unavailable service, and the button logger.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsService.h"
#include "platform/device/LocalConfig.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "services/AnalyticsManager.h"
#include "services/FirebaseEventLogger.h"
#include "support/HeadlessEngine.h"
#include "support/SqliteFile.h"

namespace {

// Every test gets its own engine and data folder, with the settings written before a manager
// exists. A test that needs others calls Settings again before Make. The echo level is static, so
// the destructor puts it back to Debug for whatever runs next.
class AnalyticsManagerTest : public ::testing::Test {
protected:
  testsupport::HeadlessEngine h;
  AnalyticsManagerTest() {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    device::LocalConfig::SetDataFolder(h.data().path());
    Settings(R"({"checkSeconds": 0.5})");
  }
  ~AnalyticsManagerTest() override { engine::Log::SetEchoLevel(engine::LogLevel::Debug); }
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // manager can read it. A second call replaces the whole file.
  void Settings(const std::string& json) { std::ofstream(h.data().path() / "Analytics.json") << json; }

  AnalyticsManager* Make() { return h->CreateObject("Analytics")->AddComponent<AnalyticsManager>(); }
  // Read from the service rather than the manager, so only events that were really stored appear,
  // in the order they were logged.
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& row : analytics::AnalyticsService::Current().StoredEvents()) out.push_back(row.name);
    return out;
  }
};

// Early events are dropped, not queued: the list at the end holds only the two logged after the
// check.
TEST_F(AnalyticsManagerTest, EventsBeforeTheCheckCompletesAreLostAndLaterOnesStored) {
  AnalyticsManager* a = Make();
  h.Step(); // started: the check is on its way
  a->LogEvent("too_early");
  a->LogLevelStart(1);
  EXPECT_FALSE(a->isInitialized);
  EXPECT_EQ(a->dependencyStatus, analytics::DependencyStatus::Other);
  // Just past the half second the check takes.
  h.RunFor(0.6);
  ASSERT_TRUE(a->isInitialized);
  EXPECT_EQ(a->dependencyStatus, analytics::DependencyStatus::Available);
  a->LogEvent("garage_open");
  a->LogEvent("buy", "item", "car_3");
  EXPECT_EQ(Names(), (std::vector<std::string>{"garage_open", "buy"}));

  // What reached the file, read by anyone.
  testsupport::SqliteFile file(h.data().path() / "analytics.db");
  // An event without a parameter is stored with an empty object, not with NULL.
  EXPECT_EQ(file.Rows("SELECT name, params FROM events ORDER BY id"),
            (std::vector<testsupport::SqliteFile::Row>{{"garage_open", "{}"}, {"buy", R"({"item":"car_3"})"}}));
  // In LIKE each underscore stands for exactly one character, so both rows must have a time with
  // three decimals and a closing Z. The count is compared as text because Scalar returns text.
  EXPECT_EQ(file.Scalar("SELECT count(*) FROM events WHERE at LIKE '____-__-__T__:__:__.___Z'"), "2");
}

// Numbers are padded to two digits and never cut: 7 gives 07, 0 gives 00 and 105 stays. The mode
// goes before the number, and without one its underscore goes too.
TEST_F(AnalyticsManagerTest, LevelEventNames) {
  AnalyticsManager* a = Make();
  h.RunFor(1.0);
  ASSERT_TRUE(a->isInitialized);
  a->LogLevelComplete(7, "Taxi");
  a->LogLevelFail(0);
  a->LogLevelStart(3);
  a->LogLevelStart(12, "Parking");
  a->LogLevelComplete(105);
  a->LogLevelFail(9, "Free");
  EXPECT_EQ(Names(), (std::vector<std::string>{"level_complete_Taxi_07", "level_fail_00", "level_start_03",
                                               "level_start_Parking_12", "level_complete_105", "level_fail_Free_09"}));
  // The sign comes on top of the two digits.
  EXPECT_EQ(AnalyticsManager::LevelNumber(-3), "-03");
}

TEST_F(AnalyticsManagerTest, UnavailableServiceLogsOnceAndDropsEverything) {
  Settings(R"({"checkSeconds": 0.1, "dependencyStatus": "Other"})");
  AnalyticsManager* a = Make();
  h.RunFor(1.0);
  EXPECT_TRUE(engine::Log::Has(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: Other"));
  // Other is also the value before any check, so the logged error is what shows that the check has
  // run.
  EXPECT_EQ(a->dependencyStatus, analytics::DependencyStatus::Other);
  EXPECT_FALSE(a->isInitialized);
  a->LogEvent("anything");
  a->LogLevelFail(2);
  EXPECT_TRUE(Names().empty());
}

// The first manager's check is still pending when it is destroyed. Its result must neither reach
// the dead object nor count for the manager made afterwards.
TEST_F(AnalyticsManagerTest, AManagerGoneBeforeItsCheckCompletesIsLeftAlone) {
  AnalyticsManager* first = Make();
  h.Step();
  h->Destroy(&first->GetObject());
  h.RunFor(1.0); // the check would have completed here
  AnalyticsManager* second = AnalyticsManager::Ins();
  EXPECT_FALSE(second->isInitialized); // its own check, from the start
  h.RunFor(1.0);
  EXPECT_TRUE(second->isInitialized);
}

TEST_F(AnalyticsManagerTest, ButtonLoggerLogsOncePerClickAcrossDisableAndEnable) {
  AnalyticsManager* a = Make();
  h.RunFor(1.0);
  ASSERT_TRUE(a->isInitialized);
  engine::Object* o = h->CreateObject("BtnGarage");
  // Inactive while it is put together, so the logger's fields are set before it is first enabled.
  o->SetActive(false);
  auto* button = o->AddComponent<ui::Button>();
  auto* logger = o->AddComponent<FirebaseEventLogger>();
  logger->onButtonClick = true;
  logger->logMsg = "garage_click";
  o->SetActive(true);
  button->Click();
  // If enabling again added a second subscription, the next click would log twice and the list
  // would hold three garage clicks.
  o->SetActive(false);
  o->SetActive(true);
  button->Click();
  logger->LogEvent("scene_event");
  // The name is read at the click, so clearing it works without enabling the logger again.
  logger->logMsg.clear();
  button->Click(); // an empty name logs nothing
  EXPECT_EQ(Names(), (std::vector<std::string>{"garage_click", "garage_click", "scene_event"}));
}

} // namespace
