/*
 * Runs consent as a chain of callbacks: update the information, load a form if one is available,
 * show it, and load again after its dismissal. Each step starts in the callback of the one before,
 * and an error is logged and ends the chain. Each callback first resolves a Ref to the component
 * and stops if it yields null.
 */
#include "services/GDPRScript.h"

#include "platform/ads/Consent.h"
#include "platform/engine/Log.h"

void GDPRScript::OnStarted() {
  ads::ConsentQuery query;
  query.tagForUnderAgeOfConsent = false;
  query.debugGeography = ads::DebugGeography::EEA;
  if (!testDeviceHashedId.empty()) query.testDeviceHashedIds.push_back(testDeviceHashedId);
  engine::Ref<GDPRScript> self(this);
  ads::Consent::Current().Update(query, [self](std::optional<ads::AdError> error) {
    GDPRScript* g = self.Get();
    if (!g) return;
    if (error) {
      engine::Log::Error(error->ToString());
      return;
    }
    if (ads::Consent::Current().IsFormAvailable()) g->LoadConsentForm();
  });
}

void GDPRScript::LoadConsentForm() {
  engine::Ref<GDPRScript> self(this);
  ads::ConsentPrompt::Load([self](std::shared_ptr<ads::ConsentPrompt> form, std::optional<ads::AdError> error) {
    GDPRScript* g = self.Get();
    if (!g) return;
    if (error) {
      engine::Log::Error(error->ToString());
      return;
    }
    g->_consentForm = form;
    // The way out of the show and reload loop: the form just loaded is kept, but not shown unless
    // consent is still required.
    if (ads::Consent::Current().Status() != ads::ConsentStatus::Required) return;
    form->Show([self](std::optional<ads::AdError> dismissError) {
      GDPRScript* again = self.Get();
      if (!again) return;
      if (dismissError) {
        engine::Log::Error(dismissError->ToString());
        return;
      }
      again->LoadConsentForm();
    });
  });
}

void GDPRScript::Describe(engine::TypeBuilder<GDPRScript>& t) {
  t.Field("testDeviceHashedId", &GDPRScript::testDeviceHashedId);
  t.Method("LoadConsentForm", &GDPRScript::LoadConsentForm);
}
