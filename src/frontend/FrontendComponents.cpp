#include "frontend/FrontendComponents.h"

#include "frontend/Loader.h"
#include "frontend/MainMenu.h"
#include "frontend/loading.h"
#include "platform/engine/TypeRegistry.h"

void RegisterFrontendComponents() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<Loader>("Loader");
  r.Register<loading>("loading");
  r.Register<MainMenu>("MainMenu");
}
