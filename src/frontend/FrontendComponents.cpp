/*
 * Lists the front end's component types under the names the type registry knows them by. The names
 * are case-sensitive strings, and `loading` and `Loader` are two separate types.
 */
#include "frontend/FrontendComponents.h"

#include "frontend/IntegrationDailyRewards.h"
#include "frontend/IntegrationTimedRewards.h"
#include "frontend/Loader.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuTimedRewardsWindow.h"
#include "frontend/loading.h"
#include "platform/engine/TypeRegistry.h"

void RegisterFrontendComponents() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<Loader>("Loader");
  r.Register<loading>("loading");
  r.Register<MainMenu>("MainMenu");
  r.Register<IntegrationDailyRewards>("IntegrationDailyRewards");
  r.Register<IntegrationTimedRewards>("IntegrationTimedRewards");
  r.Register<MenuTimedRewardsWindow>("MenuTimedRewardsWindow");
}
