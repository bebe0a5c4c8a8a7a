#pragma once
// Starts its scene's music once, when the scene starts.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class GameMusic : public engine::Component {
public:
  std::string music = "GameMusic";
  float volume = 0.7f;
  bool loop = true;
  bool persist = false;

  void OnStarted() override;
  static void Describe(engine::TypeBuilder<GameMusic>& t);
};
