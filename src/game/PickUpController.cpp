/*
 * Draws distinct indexes into pickItems at start, then hides every item and shows the drawn ones.
 * Two lists carry the draw: an index moves from uniqueNumbers to finishedList.
 */
#include "game/PickUpController.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"

void PickUpController::OnStarted() {
  // GenerateRandomList appends to both lists, so leftovers would allow an index to be drawn twice.
  uniqueNumbers.clear();
  finishedList.clear();
  GenerateRandomList();
  for (auto& item : pickItems)
    if (item) item->SetActive(false);
  for (int index : finishedList)
    if (engine::Object* item = pickItems[static_cast<std::size_t>(index)].Get()) item->SetActive(true);
}

void PickUpController::GenerateRandomList() {
  const int n = static_cast<int>(pickItems.size());
  for (int i = 0; i < n; ++i) uniqueNumbers.push_back(i);
  // The upper end is exclusive: the default 8 to 15 gives 8 to 14.
  int k = engine::Random::Range(static_cast<int>(minMax.x), static_cast<int>(minMax.y));
  // A scene with fewer pick-ups than the draw asks for shows all it has rather than drawing
  // from an empty list.
  if (k > static_cast<int>(uniqueNumbers.size())) {
    engine::Log::Warning("PickUpController: fewer pick-ups than the draw asks for");
    k = static_cast<int>(uniqueNumbers.size());
  }
  for (int i = 0; i < k; ++i) {
    const int p = engine::Random::Range(0, static_cast<int>(uniqueNumbers.size()));
    const int value = uniqueNumbers[static_cast<std::size_t>(p)];
    finishedList.push_back(value);
    // Removing the drawn index keeps the draws distinct and shrinks the next range; after three
    // draws from 20, p runs from 0 to 16.
    uniqueNumbers.erase(std::find(uniqueNumbers.begin(), uniqueNumbers.end(), value));
  }
}

void PickUpController::Describe(engine::TypeBuilder<PickUpController>& t) {
  t.Field("pickItems", &PickUpController::pickItems).Field("minMax", &PickUpController::minMax);
}
