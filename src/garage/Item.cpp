/*
 * Keeps ownership as an integer preference, so items with the same PrefKey share one ownership
 * state.
 */
#include "garage/Item.h"

#include "platform/engine/Prefs.h"

bool Item::CheckOwnership() const {
  const bool isOwned = engine::Prefs::GetInt(PrefKey, 0) >= 1 || owned || _price <= 0;
  engine::Prefs::SetInt(PrefKey, isOwned ? 1 : 0);
  return isOwned;
}

void Item::Unlock() const { engine::Prefs::SetInt(PrefKey, 1); }
