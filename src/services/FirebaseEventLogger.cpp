/*
 * Sends analytics events from button clicks and from direct calls. The button is looked up once at
 * creation; enabling adds a click listener and keeps its id, and disabling uses that id to take
 * off this listener alone. Both logging methods end in the analytics manager.
 */
#include "services/FirebaseEventLogger.h"

#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "services/AnalyticsManager.h"

void FirebaseEventLogger::OnCreated() { btnComp = GetComponent<ui::Button>(); }

void FirebaseEventLogger::OnEnabled() {
  if (ui::Button* button = btnComp.Get(); button && onButtonClick) {
    // The listener holds a Ref and resolves it at each click, so a null result logs nothing.
    engine::Ref<FirebaseEventLogger> self(this);
    listener_ = button->onClick.AddListener([self] {
      if (FirebaseEventLogger* l = self.Get()) l->LogEventOnButton();
    });
  }
}

void FirebaseEventLogger::OnDisabled() {
  if (ui::Button* button = btnComp.Get(); button && onButtonClick) button->onClick.RemoveListener(listener_);
  listener_ = 0;
}

void FirebaseEventLogger::LogEventOnButton() {
  // LogEvent has no such check.
  if (logMsg.empty()) return;
  if (AnalyticsManager* analytics = AnalyticsManager::Ins()) analytics->LogEvent(logMsg);
}

void FirebaseEventLogger::LogEvent(const std::string& eventMsg) {
  if (AnalyticsManager* analytics = AnalyticsManager::Ins()) analytics->LogEvent(eventMsg);
}

void FirebaseEventLogger::Describe(engine::TypeBuilder<FirebaseEventLogger>& t) {
  t.Field("onButtonClick", &FirebaseEventLogger::onButtonClick).Field("logMsg", &FirebaseEventLogger::logMsg);
  t.Method("LogEventOnButton", &FirebaseEventLogger::LogEventOnButton).Method("LogEvent", &FirebaseEventLogger::LogEvent);
}
