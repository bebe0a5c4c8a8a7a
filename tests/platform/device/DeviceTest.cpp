// Device information from the operating system and from a device profile, the settings lookup,
// and the frame-paced background worker.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/BackgroundWorker.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/LocalConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "support/PlatformEngine.h"
#include "support/TempAssets.h"

namespace {

using device::DeviceInfo;
using device::LocalConfig;
using device::NetworkReachability;

class DeviceTest : public ::testing::Test {
protected:
  // Must stay above assets, whose initializer asks h for the data path: members are built in the
  // order they are declared.
  testsupport::PlatformEngine h;
  testsupport::TempAssets assets{h.data().path()};
  DeviceTest() {
    // The echo level is static and outlives the test, so the destructor sets it again. Lines below
    // the level are still recorded, as the search for a Warning further down shows.
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    LocalConfig::SetDataFolder(h.data().path());
  }
  ~DeviceTest() override { engine::Log::SetEchoLevel(engine::LogLevel::Debug); }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next DeviceInfo call. Opening it again truncates, so each profile replaces the whole previous
  // one.
  void Profile(const std::string& json) { std::ofstream(h.data().path() / "DeviceProfile.json") << json; }
};

TEST_F(DeviceTest, MemoryAndProcessorsComeFromTheOperatingSystem) {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  // The loop below stops at MemTotal with its number still in kb. Without such a line it runs to
  // the end of the file and the assertion fails.
  long long kb = 0;
  while (meminfo >> key >> kb && key != "MemTotal:") meminfo.ignore(256, '\n');
  ASSERT_EQ(key, "MemTotal:");
  EXPECT_NEAR(DeviceInfo::SystemMemorySize(), kb / 1024.0, 1.0);
  EXPECT_EQ(DeviceInfo::ProcessorCount(), static_cast<int>(std::thread::hardware_concurrency()));
  EXPECT_EQ(DeviceInfo::InternetReachability(), DeviceInfo::OsInternetReachability());
}

TEST_F(DeviceTest, AProfileStandsInForTheDeviceAndBadValuesAreIgnored) {
  Profile(R"({"systemMemoryMB": 1024, "processorCount": 2, "reachability": "NotReachable"})");
  EXPECT_EQ(DeviceInfo::SystemMemorySize(), 1024);
  EXPECT_EQ(DeviceInfo::ProcessorCount(), 2);
  EXPECT_EQ(DeviceInfo::InternetReachability(), NetworkReachability::NotReachable);

  // A string where a number belongs and an unknown reachability name each fall back to the
  // system's own answer.
  Profile(R"({"systemMemoryMB": "lots", "reachability": "Wifi"})");
  EXPECT_EQ(DeviceInfo::SystemMemorySize(), DeviceInfo::OsSystemMemorySize());
  EXPECT_EQ(DeviceInfo::InternetReachability(), DeviceInfo::OsInternetReachability());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "systemMemoryMB"));
}

TEST_F(DeviceTest, GraphicsMemoryFromTheProfileElseTheDriverElseAnEstimate) {
  // Zero means the driver gave no figure, which leaves the estimate: a quarter of system memory,
  // so 2000 MB gives 500.
  DeviceInfo::ReportDriverGraphicsMemory(0);
  EXPECT_EQ(DeviceInfo::GraphicsMemorySize(), DeviceInfo::SystemMemorySize() / 4);
  Profile(R"({"systemMemoryMB": 2000})");
  EXPECT_EQ(DeviceInfo::GraphicsMemorySize(), 500) << "the estimate follows the pretended memory";
  DeviceInfo::ReportDriverGraphicsMemory(6144);
  EXPECT_EQ(DeviceInfo::GraphicsMemorySize(), 6144);
  // The driver's 6144 is still in force here, and the profile's 256 wins over it.
  Profile(R"({"systemMemoryMB": 2000, "graphicsMemoryMB": 256})");
  EXPECT_EQ(DeviceInfo::GraphicsMemorySize(), 256);
  // A negative report is stored as zero, the same state as no report.
  DeviceInfo::ReportDriverGraphicsMemory(-5);
  EXPECT_EQ(DeviceInfo::DriverGraphicsMemory(), 0);
}

TEST_F(DeviceTest, SettingsInTheDataFolderWinOverAssetsAndBrokenFilesCountAsMissing) {
  assets.Write("Thing.json", R"({"from": "assets"})");
  EXPECT_EQ(LocalConfig::Load("Thing")->at("from"), "assets");
  std::ofstream(h.data().path() / "Thing.json") << R"({"from": "data"})";
  EXPECT_EQ(LocalConfig::Load("Thing")->at("from"), "data");
  // The assets copy still exists, but a broken file in the data folder hides it instead of falling
  // through to it.
  std::ofstream(h.data().path() / "Thing.json") << "{not json";
  EXPECT_FALSE(LocalConfig::Load("Thing").has_value());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "is not valid JSON"));
  // The broken file stays on disk; after Reset the lookup passes it by and finds the assets copy
  // again.
  LocalConfig::Reset();
  EXPECT_EQ(LocalConfig::Load("Thing")->at("from"), "assets");
}

// Jobs write to ran and on from the worker's thread without a lock. The test may read both because
// it expects due jobs to have finished when Pump returns.
TEST(BackgroundWorkerTest, JobsRunOnTheWorkerOnlyWhenDueAndOnlyInsidePump) {
  testsupport::PlatformEngine h;
  device::BackgroundWorker worker("test");
  std::vector<std::string> ran;
  std::thread::id on;
  worker.After(0.1, [&] {
    ran.push_back("later");
    on = std::this_thread::get_id();
    // A job queued with no delay from inside a job still runs in the same Pump, so one call at the
    // end yields both entries.
    worker.After(0, [&] { ran.push_back("queued by a job"); });
  });
  worker.After(0, [&] { ran.push_back("now"); });
  const auto cancelled = worker.After(0, [&] { ran.push_back("cancelled"); });
  worker.Cancel(cancelled);
  // The exception is logged under the worker's name and does not stop the later job from running.
  worker.After(0, [] { throw std::runtime_error("boom"); });

  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  h.Step(); // 1/60 s of real time
  EXPECT_TRUE(ran.empty()); // nothing runs outside Pump
  worker.Pump();
  EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "test: a background job failed: boom"));
  // Six steps of 1/60 s make 0.1 s, but their floating-point sum can fall just short. The small
  // margin ends the loop there, before a Pump that might already run the delayed job.
  while (engine::Time::RealNow() + 1e-9 < 0.1) {
    worker.Pump();
    EXPECT_EQ(ran.size(), 1u);
    h.Step();
  }
  worker.Pump();
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "later", "queued by a job"}));
  EXPECT_NE(on, std::this_thread::get_id());
  EXPECT_EQ(on, worker.ThreadId());
  EXPECT_EQ(worker.Pending(), 0u);
  engine::Log::SetEchoLevel(engine::LogLevel::Debug);
}

} // namespace
