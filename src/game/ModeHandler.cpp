/*
 * Fills the static mode that ShownInModes reads when enabled; the stored choice comes first, so
 * testMode can override it.
 */
#include "game/ModeHandler.h"

#include "progress/GlobalValue.h"

void ModeHandler::OnCreated() {
  mode = static_cast<Mode>(progress::GlobalValue::ModeSelected());
  if (testing) mode = testMode;
}

void ModeHandler::Describe(engine::TypeBuilder<ModeHandler>& t) {
  t.Field("testing", &ModeHandler::testing).Field("testMode", &ModeHandler::testMode);
}
