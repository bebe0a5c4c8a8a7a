#pragma once
// Shows a random handful of the scene's collectible pick-ups: at every scene start a new set
// of k distinct ones (minMax.x <= k < minMax.y) is drawn and only those are shown. The player
// car collects them (CarController); collected ones are gone until the next scene start.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}

class PickUpController : public engine::Component {
public:
  std::vector<engine::Ref<engine::Object>> pickItems;
  // Indexes not drawn yet, and the ones drawn in draw order.
  std::vector<int> uniqueNumbers;
  std::vector<int> finishedList;
  // How many are shown: from x (inclusive) to y (exclusive), both truncated.
  glm::vec2 minMax{8.0f, 15.0f};

  void OnStarted() override;
  void GenerateRandomList();

  static void Describe(engine::TypeBuilder<PickUpController>& t);
};
