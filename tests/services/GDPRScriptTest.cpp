// The consent request over the ad network's consent module.

#include "AdsFixture.h"
#include "platform/ads/Consent.h"
#include "platform/ads/ConsentDialog.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Button.h"
#include "services/GDPRScript.h"

using engine::Log;
using engine::LogLevel;

namespace {

// Consent belongs to the simulated ad network, so its settings travel in the network's own JSON
// and the ads fixture serves here too.
class GDPRScriptTest : public AdsFixture {
protected:
  // The id is set right after the component is added and before any frame is stepped, in time for
  // the request.
  GDPRScript* Make(const std::string& testDevice = "") {
    engine::Object* o = h->CreateObject("Consent");
    auto* g = o->AddComponent<GDPRScript>();
    g->testDeviceHashedId = testDevice;
    return g;
  }
  // Wraps the settings under the consent key: {"region": "Other"} becomes {"consent": {"region":
  // "Other"}}.
  void Consent(const std::string& settings) { Network(R"({"consent": )" + settings + "}"); }
};

TEST_F(GDPRScriptTest, RequiredConsentShowsTheFormUntilThePlayerAnswers) {
  Consent(R"({"region": "EEA", "latencySeconds": 0.1})");
  GDPRScript* g = Make();
  ASSERT_TRUE(StepUntil([] { return ads::ConsentDialog::Showing() != nullptr; }, 2.0));
  EXPECT_EQ(ads::Consent::Current().Status(), ads::ConsentStatus::Required);
  ASSERT_NE(g->_consentForm, nullptr);
  // Kept to tell the form loaded after the dismissal from the one that was shown.
  const auto shownForm = g->_consentForm;
  ASSERT_TRUE(ads::ConsentDialog::Showing()->btnDecline->Click());
  // Declining also counts as obtained: the status says that the player answered, and the stored
  // decision says how, 2 for declining and 1 for consenting.
  EXPECT_EQ(ads::Consent::Current().Status(), ads::ConsentStatus::Obtained);
  // Dismissed: the form is loaded again, and not shown while consent is no longer required.
  ASSERT_TRUE(StepUntil([&] { return g->_consentForm != shownForm; }, 2.0));
  h.RunFor(1.0);
  EXPECT_EQ(ads::ConsentDialog::Showing(), nullptr);
  EXPECT_EQ(engine::Prefs::GetInt(ads::Consent::kDecisionKey), 2);

  // The decision is kept: the next run does not ask again.
  ads::Consent::Current().Reset();
  // A second script plays the next run. The module's state was reset but the preference store was
  // not, so the stored decision alone must settle the status.
  Make();
  h.RunFor(1.0);
  EXPECT_EQ(ads::Consent::Current().Status(), ads::ConsentStatus::Obtained);
  EXPECT_EQ(ads::ConsentDialog::Showing(), nullptr);
}

TEST_F(GDPRScriptTest, OutsideTheAreaNothingIsAskedUnlessThisIsTheListedTestDevice) {
  Consent(R"({"region": "Other", "latencySeconds": 0.1})");
  // An id that is not this device's changes nothing, and the region decides.
  GDPRScript* plain = Make("0123456789ABCDEF0123456789ABCDEF");
  h.RunFor(1.0);
  EXPECT_EQ(ads::Consent::Current().Status(), ads::ConsentStatus::NotRequired);
  EXPECT_EQ(plain->_consentForm, nullptr);

  // The region is still outside the area; the matching id alone makes the form appear.
  Make(ads::Consent::ThisDeviceHashedId());
  ASSERT_TRUE(StepUntil([] { return ads::ConsentDialog::Showing() != nullptr; }, 2.0));
  ads::ConsentDialog::Showing()->btnConsent->Click();
  EXPECT_EQ(engine::Prefs::GetInt(ads::Consent::kDecisionKey), 1);
}

// The request goes through three steps, update, form load and form show, and each case breaks one
// of them. A later step must not go on after the failure.
TEST_F(GDPRScriptTest, ConsentModuleErrorsAreLoggedAndStopTheRequest) {
  struct Case {
    const char* settings;
    const char* error;
  };
  const std::vector<Case> cases{
      {R"({"region": "EEA", "latencySeconds": 0.1, "updateError": true})", "Code 2: Consent information could not be updated."},
      {R"({"region": "EEA", "latencySeconds": 0.1, "formLoadError": true})", "Code 2: The consent form could not be loaded."},
      {R"({"region": "EEA", "latencySeconds": 0.1, "formShowError": true})", "Code 0: The consent form could not be shown."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Emptied so that the error found below belongs to this case.
    Log::Clear();
    Consent(c.settings);
    GDPRScript* g = Make();
    // Far longer than the 0.1 s latency, so a form that was going to appear would be up by now.
    h.RunFor(2.0);
    EXPECT_TRUE(Log::Has(LogLevel::Error, c.error));
    EXPECT_EQ(ads::ConsentDialog::Showing(), nullptr);
    h->Destroy(&g->GetObject());
    h.Step();
  }
}

} // namespace
