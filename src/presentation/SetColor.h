#pragma once
// Paints two materials with the colours stored under "BodyColor" and "RingColor" (colour
// records) when its scene starts. Nothing in the game stores those keys, so on a fresh install
// both materials get (0, 0, 0, 0): a placement should draw them over something that looks
// right without them.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/MaterialField.h"

class SetColor : public engine::Component {
public:

  std::shared_ptr<render::Material> bodyMat;
  std::shared_ptr<render::Material> ringMat;

  void OnStarted() override;

  static void Describe(engine::TypeBuilder<SetColor>& t);
};
