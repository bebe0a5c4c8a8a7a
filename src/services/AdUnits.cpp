/*
 * Registers each ad setting with the engine's type builder under its member name, the name that
 * scene data must use.
 */
#include "services/AdUnits.h"

void AdUnits::Describe(engine::TypeBuilder<AdUnits>& t) {
  t.Field("bannerId", &AdUnits::bannerId)
      .Field("intId", &AdUnits::intId)
      .Field("rewardId", &AdUnits::rewardId)
      .Field("intReloadTime", &AdUnits::intReloadTime)
      .Field("rewardReloadTime", &AdUnits::rewardReloadTime)
      .Field("debugging", &AdUnits::debugging)
      .Field("testAds", &AdUnits::testAds);
}
