#pragma once
// Turns a node about its own up axis with the horizontal pointer axis ("Mouse X"): the garage
// turntable. Without a target it turns its own node.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

class SwipeRotator : public engine::Component {
public:
  // Degrees per unit of pointer movement per second.
  float rotateSpeed = 150;
  engine::Ref<engine::Object> objToRotate;
  // The axis value of the last frame.
  float x = 0;

  static void Describe(engine::TypeBuilder<SwipeRotator>& t) {
    t.Field("rotateSpeed", &SwipeRotator::rotateSpeed).Field("objToRotate", &SwipeRotator::objToRotate);
  }

  void OnStarted() override;
  void OnFrame() override;
};
