#pragma once
// A prop that goes away a while after it is touched: PhysX() (wired in the scene, e.g. from a
// TriggerEventHandler) removes the object timeOut seconds of game time later. Only the first
// call counts.

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class DestroyAble : public engine::Component {
public:
  float timeOut = 10.0f;
  bool isTriggered = false;

  void PhysX();

  static void Describe(engine::TypeBuilder<DestroyAble>& t);
};
