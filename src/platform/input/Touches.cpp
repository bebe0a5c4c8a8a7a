/*
 * Queues finger events and replays them at frame start into touches_, which holds one entry per
 * finger id. Apply notes the old positions first, then runs the batch, then takes each delta as
 * new position minus old, so several moves in a frame add up to one.
 */
#include "platform/input/Touches.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace input {

Touches& Touches::Of(engine::Engine& engine) {
  if (Touches* t = engine.GetSystem<Touches>()) return *t;
  return *engine.AddSystem<Touches>();
}

Touches* Touches::Find(const engine::Engine& engine) { return engine.GetSystem<Touches>(); }

void Touches::Down(std::int64_t id, glm::vec2 position) { queue_.push_back({Kind::Down, id, position}); }
void Touches::Move(std::int64_t id, glm::vec2 position) { queue_.push_back({Kind::Move, id, position}); }
void Touches::Up(std::int64_t id) { queue_.push_back({Kind::Up, id, glm::vec2(0.0f)}); }
// Queued like the rest to keep its place in the order: a Down injected after it survives. The id
// and position are unused.
void Touches::ReleaseAll() { queue_.push_back({Kind::All, 0, glm::vec2(0.0f)}); }

Touches::Touch* Touches::FindTouch(std::int64_t id) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  return it == touches_.end() ? nullptr : &*it;
}

void Touches::Apply() {
  // Where each finger that is still down was when the previous frame read it.
  std::vector<std::pair<std::int64_t, glm::vec2>> before;
  before.reserve(touches_.size());
  for (const Touch& t : touches_) before.emplace_back(t.id, t.position);

  std::vector<Queued> batch;
  batch.swap(queue_);
  for (const Queued& q : batch) {
    switch (q.kind) {
      case Kind::Down:
        // A repeated Down for a known id only moves it, keeping ids unique and the order
        // unchanged.
        if (Touch* t = FindTouch(q.id))
          t->position = q.position;
        else
          touches_.push_back({q.id, q.position, glm::vec2(0.0f)});
        break;
      case Kind::Move:
        if (Touch* t = FindTouch(q.id)) t->position = q.position;
        break;
      case Kind::Up:
        std::erase_if(touches_, [&](const Touch& t) { return t.id == q.id; });
        break;
      case Kind::All: touches_.clear(); break;
    }
  }
  for (Touch& t : touches_) {
    t.delta = glm::vec2(0.0f);
    // A finger at (100, 200) that moves to (110, 205) and then (130, 220) gets (30, 20); one with
    // no earlier position keeps zero.
    for (const auto& [id, position] : before)
      if (id == t.id) t.delta = t.position - position;
  }
}

} // namespace input
