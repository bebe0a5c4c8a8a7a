// The engine's registries: a component lists itself while enabled, and every engine starts with
// empty lists (nothing carries over from the engine of an earlier test or run).

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "support/BareEngine.h"

namespace {

class Listed : public engine::Component {
public:
  void OnEnabled() override { GetEngine().Listed<Listed>().Add(*this); }
  void OnDisabled() override { GetEngine().Listed<Listed>().Remove(*this); }
};

TEST(Registry, ListsWhatIsEnabledAndANewEngineStartsEmpty) {
  {
    testsupport::BareEngine run;
    engine::Object* a = run->CreateObject("A");
    engine::Object* b = run->CreateObject("B");
    auto* la = a->AddComponent<Listed>();
    auto* lb = b->AddComponent<Listed>();
    const auto& items = run->Listed<Listed>().Items();
    EXPECT_EQ(items, (std::vector<Listed*>{la, lb}));
    b->SetActive(false);
    EXPECT_EQ(items, (std::vector<Listed*>{la}));
    b->SetActive(true);
    la->SetEnabled(false);
    EXPECT_EQ(items, (std::vector<Listed*>{lb}));
    run->Destroy(b);
    run.Step();
    EXPECT_TRUE(items.empty());
    a->AddComponent<Listed>(); // still listed when the engine goes
  }
  testsupport::BareEngine next;
  EXPECT_TRUE(next->Listed<Listed>().Items().empty());
}

} // namespace
