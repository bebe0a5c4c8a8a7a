/*
 * Loads a consent form and shows it once, passing each outcome to the caller through the
 * main-thread executor. Load waits out the configured latency on the worker and then delivers
 * either a new prompt or an error. Show opens a ConsentDialog, whose answer is recorded in Consent
 * before the caller hears of it. Load depends on an earlier successful Consent::Update, which is
 * what makes a form available.
 */
#include "platform/ads/ConsentPrompt.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Consent.h"
#include "platform/ads/ConsentDialog.h"

namespace ads {

void ConsentPrompt::Load(LoadDone done) {
  const AdNetworkConfig::ConsentSettings settings = AdNetworkConfig::Load().consent;
  // Read at the time of the call: an Update that finishes during the latency does not change this
  // load's outcome.
  const bool available = Consent::Current().IsFormAvailable();
  AdNetwork::Current().Worker().After(settings.latencySeconds, [settings, available, done = std::move(done)] {
    std::optional<AdError> error;
    if (!available) error = AdError{AdError::kInvalidRequest, "No consent form is available."};
    else if (settings.formLoadError) error = AdError{AdError::kNetwork, "The consent form could not be loaded."};
    AdNetwork::Current().Executor().ExecuteInUpdate([error, done] {
      if (!done) return;
      if (error) done(nullptr, error);
      else done(std::make_shared<ConsentPrompt>(), std::nullopt);
    });
  });
}

void ConsentPrompt::Show(Dismissed dismissed) {
  MainThreadExecutor& executor = AdNetwork::Current().Executor();
  std::optional<AdError> error;
  // The first matching reason wins. None of these errors marks the prompt as used, so one that
  // found another form on screen can be shown later.
  if (used_) error = AdError{AdError::kAlreadyUsed, "This consent form has already been shown."};
  else if (ConsentDialog::Showing()) error = AdError{AdError::kBusy, "A consent form is already on screen."};
  else if (AdNetworkConfig::Load().consent.formShowError) error = AdError{AdError::kInternal, "The consent form could not be shown."};
  if (error) {
    executor.ExecuteInUpdate([dismissed, e = *error] { if (dismissed) dismissed(e); });
    return;
  }
  used_ = true;
  ConsentDialog::Open([dismissed](bool consented) {
    // Recorded before the callback is queued, so the status is up to date when dismissed runs.
    // Declining also reports no error.
    Consent::Current().RecordDecision(consented);
    AdNetwork::Current().Executor().ExecuteInUpdate([dismissed] { if (dismissed) dismissed(std::nullopt); });
  });
}

} // namespace ads
