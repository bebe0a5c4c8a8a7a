/*
 * Reads both stored colours once, at start, and writes them into the materials that are set; a
 * colour stored later has no effect until OnStarted runs again.
 */
#include "presentation/SetColor.h"

#include "progress/GlobalValue.h"
#include "progress/PrefArrays.h"

void SetColor::OnStarted() {
  if (bodyMat) bodyMat->SetColor(render::Material::kColor, progress::PrefArrays::GetColor(progress::GlobalValue::BodyColor));
  if (ringMat) ringMat->SetColor(render::Material::kColor, progress::PrefArrays::GetColor(progress::GlobalValue::RingColor));
}

void SetColor::Describe(engine::TypeBuilder<SetColor>& t) {
  t.Field("bodyMat", &SetColor::bodyMat).Field("ringMat", &SetColor::ringMat);
}
