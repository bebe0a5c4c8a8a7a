/*
 * Works out whether the player has to be asked for consent and keeps the answer in the
 * preferences. Update settles the question on the network's worker, then stores status and form
 * availability on the main thread before calling back, so the callback can already read both.
 * RecordDecision and ForgetDecision write the stored decision at once, but move the status only
 * while a form is available.
 */
#include "platform/ads/Consent.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace ads {
namespace {

std::uint64_t Fnv1a(const std::string& s, std::uint64_t h) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return h;
}

} // namespace

Consent& Consent::Current() {
  static Consent consent;
  return consent;
}

// Clears only the state in memory; the stored decision survives and is read again by the next
// successful Update.
void Consent::Reset() {
  status_ = ConsentStatus::Unknown;
  formAvailable_ = false;
}

std::string Consent::ThisDeviceHashedId() {
  std::string source;
  std::ifstream in("/etc/machine-id");
  if (in) source.assign(std::istreambuf_iterator<char>(in), {});
  if (source.empty()) {
    char host[256] = {};
    // The call gets one byte less than the zero-filled buffer holds, so even a cut-off name ends
    // in a zero.
    if (gethostname(host, sizeof host - 1) == 0) source = host;
  }
  char hex[33];
  // Two 64-bit FNV-1a passes from different starting values give 16 digits each: 32 characters
  // plus the terminator fill hex exactly.
  std::snprintf(hex, sizeof hex, "%016llX%016llX", static_cast<unsigned long long>(Fnv1a(source, 0xCBF29CE484222325ull)),
                static_cast<unsigned long long>(Fnv1a(source, 0x84222325CBF29CE4ull)));
  return hex;
}

void Consent::Update(const ConsentQuery& query, std::function<void(std::optional<AdError>)> done) {
  const AdNetworkConfig::ConsentSettings settings = AdNetworkConfig::Load().consent;
  const std::string device = ThisDeviceHashedId();
  engine::Log::Debug("consent: this device's test id is " + device);
  AdNetwork& network = AdNetwork::Current();
  network.Worker().After(settings.latencySeconds, [settings, query, device, done = std::move(done)] {
    std::optional<AdError> error;
    if (settings.updateError) error = AdError{AdError::kNetwork, "Consent information could not be updated."};
    bool inEea = settings.region == "EEA";
    const auto& ids = query.testDeviceHashedIds;
    // The debug geography counts only on a device named in the query's list, and there it replaces
    // the configured region in either direction.
    if (query.debugGeography != DebugGeography::Disabled && std::find(ids.begin(), ids.end(), device) != ids.end())
      inEea = query.debugGeography == DebugGeography::EEA;
    const bool asks = inEea && !query.tagForUnderAgeOfConsent;
    AdNetwork::Current().Executor().ExecuteInUpdate([error, asks, done] {
      Consent& c = Consent::Current();
      // A failed update leaves the earlier status and form availability in place. Otherwise a
      // stored 1 or 2 both give Obtained, since declining is an answer too, and an absent decision
      // reads as 0 and gives Required.
      if (!error) {
        c.formAvailable_ = asks;
        if (!asks) c.status_ = ConsentStatus::NotRequired;
        else c.status_ = engine::Prefs::GetInt(kDecisionKey, 0) > 0 ? ConsentStatus::Obtained : ConsentStatus::Required;
      }
      if (done) done(error);
    });
  });
}

void Consent::RecordDecision(bool consented) {
  engine::Prefs::SetInt(kDecisionKey, consented ? 1 : 2);
  if (formAvailable_) status_ = ConsentStatus::Obtained;
}

void Consent::ForgetDecision() {
  engine::Prefs::DeleteKey(kDecisionKey);
  if (formAvailable_) status_ = ConsentStatus::Required;
}

} // namespace ads
