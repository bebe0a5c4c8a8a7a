// The engine's registries: a component lists itself while enabled, and every engine starts with
// empty lists (nothing carries over from the engine of an earlier test or run).

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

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

// A long list (every mesh renderer shown) takes items off in constant time: the last one moves
// into the gap and learns its new place, so any later removal still finds the right entry.
class Slotted : public engine::Component {
public:
  void OnEnabled() override { GetEngine().Listed<Slotted>().AddSlotted(*this, &Slotted::slot); }
  void OnDisabled() override { GetEngine().Listed<Slotted>().RemoveSlotted(*this, &Slotted::slot); }
  std::ptrdiff_t slot = -1;
};

TEST(Registry, SlottedRemovalMovesTheLastIntoTheGap) {
  testsupport::BareEngine run;
  std::vector<Slotted*> s;
  for (const char* name : {"A", "B", "C", "D"}) s.push_back(run->CreateObject(name)->AddComponent<Slotted>());
  const auto& items = run->Listed<Slotted>().Items();
  s[1]->SetEnabled(false);
  EXPECT_EQ(items, (std::vector<Slotted*>{s[0], s[3], s[2]}));
  EXPECT_EQ(s[1]->slot, -1);
  s[1]->SetEnabled(false); // not listed: nothing happens
  s[3]->SetEnabled(false);
  EXPECT_EQ(items, (std::vector<Slotted*>{s[0], s[2]}));
  s[2]->SetEnabled(false); // the last one: no other moves
  s[1]->SetEnabled(true);
  EXPECT_EQ(items, (std::vector<Slotted*>{s[0], s[1]}));
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->slot, static_cast<std::ptrdiff_t>(i));
}

// Settings the platform keeps for a run (quality, vehicle, screen sleep) are state the engine
// owns: what one engine was set to never reaches the next, and nothing set while no engine runs
// reaches one.
struct Switches {
  int level = 1;
};

TEST(Registry, OwnedStateIsTheRunningEnginesAndANewEngineStartsWithTheDefaults) {
  engine::Engine::OwnedByCurrent<Switches>().level = 7; // between engines
  {
    testsupport::BareEngine run;
    EXPECT_EQ(engine::Engine::OwnedByCurrent<Switches>().level, 1);
    engine::Engine::OwnedByCurrent<Switches>().level = 3;
    EXPECT_EQ(run->Owned<Switches>().level, 3);
  }
  EXPECT_EQ(engine::Engine::OwnedByCurrent<Switches>().level, 7);
  testsupport::BareEngine next;
  EXPECT_EQ(engine::Engine::OwnedByCurrent<Switches>().level, 1);
}

} // namespace
