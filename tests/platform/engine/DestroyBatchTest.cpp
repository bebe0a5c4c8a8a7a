// Objects destroyed together in one frame: a parent and its child asked for in either order
// are freed once, with the parent.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "support/BareEngine.h"

TEST(DestroyBatch, AParentAndItsChildGoTogetherInEitherOrder) {
  for (bool parentFirst : {true, false}) {
    testsupport::BareEngine run;
    engine::Object* parent = run->CreateObject("parent");
    engine::Object* child = run->CreateObject("child");
    engine::Object* grandchild = run->CreateObject("grandchild");
    child->GetTransform().SetParent(&parent->GetTransform());
    grandchild->GetTransform().SetParent(&child->GetTransform());
    const engine::Ref<engine::Object> p = parent, c = child, g = grandchild;
    if (parentFirst) {
      run->Destroy(parent);
      run->Destroy(grandchild);
      run->Destroy(child);
    } else {
      run->Destroy(grandchild);
      run->Destroy(child);
      run->Destroy(parent);
    }
    run.Step(1);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_FALSE(g);
  }
}
