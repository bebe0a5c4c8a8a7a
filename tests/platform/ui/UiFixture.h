#pragma once
// Fixture of the UI tests: a headless engine with the UI types registered, helpers to build
// widget trees in code or from scene data, and the engine's pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Rect.h"
#include "platform/ui/SpriteInfo.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"
#include "support/PlatformEngine.h"
#include "TestRecorder.h"

namespace ui {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
}

inline testing::AssertionResult SameRect(const Rect& actual, const Rect& expected) {
  const glm::vec2 dMin = actual.min - expected.min;
  const glm::vec2 dMax = actual.max - expected.max;
  const float worst = std::max(std::max(std::abs(dMin.x), std::abs(dMin.y)), std::max(std::abs(dMax.x), std::abs(dMax.y)));
  if (worst < 1e-3f) return testing::AssertionSuccess();
  std::ostringstream a, e;
  PrintTo(actual, &a);
  PrintTo(expected, &e);
  return testing::AssertionFailure() << "rect " << a.str() << ", expected " << e.str();
}

class UiFixture : public testing::Test {
protected:
  UiFixture() {
    RegisterUiComponents();
    engine::TypeRegistry::Instance().Register<TestRecorder>("TestRecorder");
    SpriteInfo::Forget();
  }
  ~UiFixture() override { SpriteInfo::Forget(); }

  engine::Engine& Engine() { return headless_.engine(); }
  UiInput& Input() { return UiInput::Of(Engine()); }
  void Step(int frames = 1) { headless_.Step(frames); }

  engine::Object* Make(const std::string& name, engine::Object* parent = nullptr) {
    engine::Object* o = Engine().CreateObject(name);
    if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
    return o;
  }

  // A widget of type W on `o`, laid out by the given anchors and offsets.
  template <class W>
  W* Place(engine::Object* o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin = glm::vec2(0.0f),
           glm::vec2 offsetMax = glm::vec2(0.0f)) {
    W* w = o->AddComponent<W>();
    w->anchorMin = anchorMin;
    w->anchorMax = anchorMax;
    w->offsetMin = offsetMin;
    w->offsetMax = offsetMax;
    return w;
  }

  // Builds `data` as the scene "UiTest" and switches to it.
  void LoadScene(const nlohmann::json& data) {
    Engine().Scenes().RegisterBuilder("UiTest", [data](engine::Engine& e, engine::Scene& s) {
      engine::SceneLoader::Build(e, s, data, "UiTest");
    });
    ASSERT_TRUE(Engine().Scenes().Load("UiTest"));
  }

  // Any object of the loaded scenes by name, shown or not.
  engine::Object* Named(const std::string& name) {
    for (engine::Object* o : Engine().AllObjects(true))
      if (o->Name() == name) return o;
    return nullptr;
  }

  testsupport::PlatformEngine headless_;
};

} // namespace ui
