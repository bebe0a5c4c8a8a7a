// The local analytics service: the dependency check on its own thread, the collection switch and
// the event store.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/analytics/AnalyticsService.h"
#include "platform/device/LocalConfig.h"
#include "platform/engine/Log.h"
#include "support/PlatformEngine.h"
#include "support/SqliteFile.h"

namespace {

using analytics::AnalyticsService;
using analytics::DependencyStatus;

// Points the shared service at a fresh data folder for each test, so that settings and the event
// database come from that folder.
class AnalyticsServiceTest : public ::testing::Test {
protected:
  testsupport::PlatformEngine h;
  AnalyticsService& service = AnalyticsService::Current();
  AnalyticsServiceTest() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    device::LocalConfig::SetDataFolder(h.data().path());
  }
  ~AnalyticsServiceTest() override { engine::Log::SetEchoLevel(engine::LogLevel::Debug); }
  void Settings(const std::string& json) { std::ofstream(h.data().path() / "Analytics.json") << json; }

  // Runs a check to its end; the status and the thread it reported on.
  std::pair<DependencyStatus, std::thread::id> Check() {
    // Other is also a status that one case expects, so the flag, not this starting value, shows
    // whether the callback ran.
    std::pair<DependencyStatus, std::thread::id> result{DependencyStatus::Other, {}};
    bool done = false;
    service.CheckDependencies([&](DependencyStatus s) {
      result = {s, std::this_thread::get_id()};
      done = true;
    });
    // The limit of 120 frames turns a check that never reports into a failed test instead of an
    // endless loop.
    for (int i = 0; i < 120 && !done; ++i) h.Step();
    EXPECT_TRUE(done);
    return result;
  }
};

TEST_F(AnalyticsServiceTest, CheckCompletesOnTheServiceThreadAfterItsDurationAndCreatesTheStore) {
  Settings(R"({"checkSeconds": 0.5})");
  bool done = false;
  std::thread::id on;
  service.CheckDependencies([&](DependencyStatus s) {
    EXPECT_EQ(s, DependencyStatus::Available);
    on = std::this_thread::get_id();
    done = true;
  });
  // The first run stops at 0.45 s, short of the 0.5 s set above, and the second ends at 0.55 s.
  h.RunFor(0.45);
  EXPECT_FALSE(done);
  h.RunFor(0.1);
  ASSERT_TRUE(done);
  EXPECT_NE(on, std::this_thread::get_id());
  testsupport::SqliteFile file(h.data().path() / "analytics.db");
  // SQLite keeps the text of the CREATE statement, so this comparison covers spacing as well as
  // columns. Any change to the schema has to be repeated here.
  EXPECT_EQ(file.Scalar("SELECT sql FROM sqlite_master WHERE name = 'events'"),
            "CREATE TABLE events(id INTEGER PRIMARY KEY, at TEXT, name TEXT, params TEXT)");
}

TEST_F(AnalyticsServiceTest, StatusFromSettingsOrFromAStoreThatCannotBeWritten) {
  struct Case {
    const char* settings;
    DependencyStatus status;
  };
  // A status given as a number becomes Other, while an unknown name is ignored and the real check
  // decides.
  for (const Case& c : {Case{R"({"checkSeconds": 0, "dependencyStatus": "StoreMissing"})", DependencyStatus::StoreMissing},
                        Case{R"({"checkSeconds": 0, "dependencyStatus": 7})", DependencyStatus::Other},
                        Case{R"({"checkSeconds": 0, "dependencyStatus": "Nonsense"})", DependencyStatus::Available}}) {
    SCOPED_TRACE(c.settings);
    Settings(c.settings);
    EXPECT_EQ(Check().first, c.status);
  }
  // A data folder that is a file: the store cannot be opened.
  service.Reset();
  const auto blocked = h.data().path() / "blocked";
  std::ofstream(blocked) << "x";
  device::LocalConfig::SetDataFolder(blocked / "inside");
  // No settings force this status; it comes from the failed attempt to open the store.
  EXPECT_EQ(Check().first, DependencyStatus::StoreNotWritable);
}

TEST_F(AnalyticsServiceTest, EventsAreStoredOnlyWithCollectionOnAndParametersAsJson) {
  // Collection is off until it is switched on, so this event is dropped rather than held back for
  // later.
  service.LogEvent("before_switch");
  service.SetCollectionEnabled(true);
  service.LogEvent("plain");
  // The name would end an SQL string if it were pasted into the statement. It must be stored as
  // plain text, with the quote and line break in the parameter escaped as JSON.
  service.LogEvent("x'); DROP TABLE events; --", {{"q\"uote", "line\nbreak"}});
  // Neither byte is valid UTF-8. Each is replaced by U+FFFD, stored as EF BF BD, so the parameters
  // remain valid JSON.
  service.LogEvent("bytes", {{"bad", std::string("\xff\xfe", 2)}});
  service.LogEvent("");
  service.SetCollectionEnabled(false);
  service.LogEvent("after_switch");
  testsupport::SqliteFile file(h.data().path() / "analytics.db");
  // Three rows from six calls: the events outside the switch and the one with an empty name leave
  // nothing. Ordering by id gives the order of logging.
  EXPECT_EQ(file.Rows("SELECT name, params FROM events ORDER BY id"),
            (std::vector<testsupport::SqliteFile::Row>{{"plain", "{}"},
                                                       {"x'); DROP TABLE events; --", R"({"q\"uote":"line\nbreak"})"},
                                                       {"bytes", "{\"bad\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}"}}));
}

TEST_F(AnalyticsServiceTest, WithoutADataFolderEventsStayInMemory) {
  // This removes the folder set by the fixture. The service is reset afterwards so that it starts
  // again without one.
  device::LocalConfig::Reset();
  service.Reset();
  service.SetCollectionEnabled(true);
  service.LogEvent("kept_in_memory");
  ASSERT_EQ(service.StoredEvents().size(), 1u);
  EXPECT_EQ(service.StoredEvents()[0].name, "kept_in_memory");
  // The fixture's folder still exists on disk, so a store written there by mistake would be found.
  EXPECT_FALSE(std::filesystem::exists(h.data().path() / "analytics.db"));
}

} // namespace
