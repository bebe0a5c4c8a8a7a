#pragma once
// Asks the player for data-protection consent for ads, once before its first frame: updates the
// consent information (as a test device placed in the European Economic Area when its id is
// listed), loads the consent form when there is one and shows it while consent is required.
// Works on its own: nothing in the game waits for it or reads the result.

#include <memory>
#include <string>

#include "platform/ads/ConsentPrompt.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class GDPRScript : public engine::Component {
public:
  std::shared_ptr<ads::ConsentPrompt> _consentForm;
  // Hashed id (32 hexadecimal characters) of the device that tests the form as if in the EEA.
  // Scene data; the consent module logs this device's id.
  std::string testDeviceHashedId;

  void OnStarted() override;
  // Loads the form and shows it while consent is required; again after each dismissal.
  void LoadConsentForm();

  static void Describe(engine::TypeBuilder<GDPRScript>& t);
};
