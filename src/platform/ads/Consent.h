#pragma once
// The consent module of the ad network: finds out whether the player must be asked for consent
// (the "consent" settings of AdNetworkConfig say where the player is), whether a form exists, and
// keeps the player's decision in the preference store across runs. Callbacks run on the main
// thread at the start of a later frame.

#include <functional>
#include <optional>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/ConsentQuery.h"
#include "platform/ads/ConsentStatus.h"

namespace ads {

class Consent {
public:
  // Preference key of the player's decision: 1 consented, 2 declined; absent: not asked yet.
  static constexpr const char* kDecisionKey = "AdConsentDecision";

  static Consent& Current();
  void Reset();

  void Update(const ConsentQuery& query, std::function<void(std::optional<AdError>)> done);
  ConsentStatus Status() const { return status_; }
  bool IsFormAvailable() const { return formAvailable_; }
  // The player answered the form (either way): the status is obtained from now on.
  void RecordDecision(bool consented);
  // Forgets the decision (a privacy settings screen may offer this).
  void ForgetDecision();

  // This device's id as test-device lists name it (32 hexadecimal characters).
  static std::string ThisDeviceHashedId();

private:
  Consent() = default;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool formAvailable_ = false;
};

} // namespace ads
