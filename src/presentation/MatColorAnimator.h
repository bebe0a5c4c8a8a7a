#pragma once
// Cycles a material's colour through a list: tweens the colour property to the colour at
// `indexColor` over 10 / `speed` seconds of game time (a linear colour tween), then, while `isActive` is set,
// moves on to the next colour (after the last, back to the first) and tweens again. The first
// tween always runs when the scene starts; `isActive` only decides whether the cycle goes on.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/MaterialField.h"

class MatColorAnimator : public engine::Component {
public:
  bool isActive = false;
  std::shared_ptr<render::Material> mat;
  std::string matColorPropertyName = "_Color";
  std::vector<glm::vec4> animationColors;
  float speed = 10.0f;
  int indexColor = 0;

  void OnStarted() override;

  // One tween to the current colour; the next starts when it completes (while isActive).
  void AnimateRBG();

  static void Describe(engine::TypeBuilder<MatColorAnimator>& t);

private:
  void TweenCompleted();
};
