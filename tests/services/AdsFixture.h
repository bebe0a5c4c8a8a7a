#pragma once
// A headless run with the ad network stand-in: an online device with plenty of memory (a device
// profile in the data folder), quick latencies, and helpers to step frames until something has
// happened and to read back what the network was asked for.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/device/LocalConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "services/AdsManager.h"
#include "support/HeadlessEngine.h"

class AdsFixture : public ::testing::Test {
protected:
  testsupport::HeadlessEngine h;
  std::thread::id mainThread = std::this_thread::get_id();

  AdsFixture() {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    device::LocalConfig::SetDataFolder(h.data().path());
    Device(4096, "ViaLocalArea");
    Network(R"({"initSeconds": 0.1,
               "interstitial": {"latencySeconds": 0.2, "durationSeconds": 3},
               "rewarded": {"latencySeconds": 0.2, "durationSeconds": 4},
               "banner": {"latencySeconds": 0.2}})");
  }
  ~AdsFixture() override { engine::Log::SetEchoLevel(engine::LogLevel::Debug); }

  void Write(const std::string& name, const std::string& json) {
    std::ofstream(h.data().path() / (name + ".json")) << json;
  }
  void Device(int memoryMb, const std::string& reachability) {
    Write("DeviceProfile", nlohmann::json{{"systemMemoryMB", memoryMb}, {"reachability", reachability}}.dump());
  }
  void Network(const std::string& json) { Write("AdNetwork", json); }

  // An ads manager with these settings, before its first frame.
  AdsManager* MakeManager(AdUnits units = Units()) {
    engine::Object* o = h->CreateObject("AdsManager");
    AdsManager* m = o->AddComponent<AdsManager>();
    m->adUnits = units;
    return m;
  }
  static AdUnits Units() {
    AdUnits u;
    u.bannerId = "unit/banner";
    u.intId = "unit/interstitial";
    u.rewardId = "unit/rewarded";
    u.intReloadTime = 2.0f;
    u.rewardReloadTime = 3.0f;
    u.debugging = true;
    return u;
  }

  // Steps frames until `done` holds (at most `seconds` of frames); true when it did.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const int frames = static_cast<int>(seconds / testsupport::HeadlessEngine::kFrame);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      h.Step();
    }
    return done();
  }
  // Steps until both formats are loaded.
  bool Ready(AdsManager* m) {
    return StepUntil([m] { return m->IsIntAdLoaded() && m->IsRewardAdLoaded(); });
  }

  static std::size_t LoadsOf(const std::string& format) {
    std::size_t n = 0;
    for (const auto& l : ads::AdNetwork::Current().Loads()) n += l.format == format;
    return n;
  }
};
