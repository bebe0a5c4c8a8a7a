/*
 * Cuts a target's box into a grid of smaller boxes and launches each as a rigid body. Shatter
 * takes the block from BlockOf in the target's own axes, converts it to world space, then builds,
 * throws and schedules the removal of one piece per cell. The target goes last, since the loop
 * still reads its name. Handles to the pieces stay in pieces_, which LivePieces counts and the
 * next Shatter prunes.
 */
#include "platform/effects/MeshExplosion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace effects {

namespace {

// A direction drawn from the engine's generator, never zero.
glm::vec3 RandomDirection() {
  // Points are drawn in a cube and kept only inside the unit sphere, which makes the directions
  // even; normalising any point of the cube would favour its corners. About 52% of draws pass, so
  // all eight fail roughly 0.3% of the time, and the answer is then straight up.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const glm::vec3 v(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                      engine::Random::Range(-1.0f, 1.0f));
    const float len = glm::length(v);
    if (len > 1e-3f && len <= 1.0f) return v / len;
  }
  return {0.0f, 1.0f, 0.0f};
}

// The block to cut, in the object's own axes: its solid box collider, else a unit cube.
void BlockOf(const engine::Object& target, glm::vec3& center, glm::vec3& size) {
  center = glm::vec3(0.0f);
  size = glm::vec3(1.0f);
  for (physics::BoxCollider* box : target.GetComponents<physics::BoxCollider>()) {
    if (box->IsTrigger()) continue;
    center = box->Center();
    size = box->Size();
    return;
  }
  // Reached only when the object has no solid box: a trigger box still gives a better block than
  // the unit cube.
  if (physics::BoxCollider* any = target.GetComponent<physics::BoxCollider>()) {
    center = any->Center();
    size = any->Size();
  }
}

} // namespace

std::vector<engine::Object*> MeshExplosion::Shatter(engine::Object& target) {
  std::vector<engine::Object*> made;
  // This also makes a second call on the same target harmless, as the first one left it hidden or
  // queued for destruction.
  if (!target.ActiveInHierarchy() || target.IsDestroyQueued()) return made;

  engine::Engine& eng = GetEngine();
  const engine::Transform& tt = target.GetTransform();
  glm::vec3 localCenter, localSize;
  BlockOf(target, localCenter, localSize);
  const glm::vec3 scale = tt.LossyScale();
  // A mirrored object has a negative scale; abs keeps the piece sizes positive.
  const glm::vec3 worldSize = glm::abs(localSize * scale);
  const glm::quat rotation = tt.Rotation();
  const glm::vec3 worldCenter = tt.TransformPoint(localCenter);

  // The clamp rules out division by zero and caps a shatter at 216 pieces. With the defaults, 3
  // cuts give 27 pieces of 20 / 27, about 0.74 kg each.
  const int n = std::clamp(piecesPerAxis, 1, 6);
  const glm::vec3 pieceSize = worldSize / static_cast<float>(n);
  const float pieceMass = std::max(totalMass, 0.001f) / static_cast<float>(n * n * n);
  engine::Object* templ = pieceTemplate.Get();

  // Clean up the dead handles of earlier shatters before adding new ones.
  std::erase_if(pieces_, [](const engine::Ref<engine::Object>& r) { return !r; });

  for (int ix = 0; ix < n; ++ix)
    for (int iy = 0; iy < n; ++iy)
      for (int iz = 0; iz < n; ++iz) {
        // Centre of this cell in the block's frame, from -0.5 .. 0.5 of the block.
        const glm::vec3 cell((ix + 0.5f) / n - 0.5f, (iy + 0.5f) / n - 0.5f, (iz + 0.5f) / n - 0.5f);
        // With 3 cuts the cell coordinates are -1/3, 0 and 1/3, so a block 3 m wide gets piece
        // centres at -1, 0 and 1 m along that axis, then turned with the target.
        const glm::vec3 offset = rotation * (cell * worldSize);
        const glm::vec3 position = worldCenter + offset;

        engine::Object* piece = templ ? eng.Copy(*templ, position, rotation) : eng.CreateObject(target.Name() + "_piece");
        if (!piece) continue;
        piece->SetName(target.Name() + "_piece");
        piece->SetTag("Untagged");
        // CreateObject was given no pose, so it is set here for both kinds of piece.
        piece->GetTransform().SetPositionAndRotation(position, rotation);
        piece->GetTransform().SetLocalScale(pieceSize);
        auto* box = piece->GetComponent<physics::BoxCollider>();
        if (!box) box = piece->AddComponent<physics::BoxCollider>();
        box->SetTrigger(false);
        // The scale already carries the piece's size, so the collider must be a unit box; a size
        // kept from the template would be multiplied in on top.
        box->SetSize(glm::vec3(1.0f));
        box->SetCenter(glm::vec3(0.0f));
        auto* body = piece->GetComponent<physics::RigidBody>();
        if (!body) body = piece->AddComponent<physics::RigidBody>();
        body->SetKinematic(false);
        body->SetMass(pieceMass);

        // The middle cell of an odd cut has no outward direction, and normalising a zero vector
        // gives NaN; it starts from zero and gets only the bias.
        glm::vec3 out = glm::length(cell) > 1e-4f ? glm::normalize(offset) : glm::vec3(0.0f);
        out += glm::vec3(0.0f, upwardBias, 0.0f);
        // Bias can leave nothing to normalise, as for the middle piece when upwardBias is 0; that
        // piece goes straight up.
        if (glm::length(out) < 1e-4f) out = glm::vec3(0.0f, 1.0f, 0.0f);
        out = glm::normalize(out);
        // A piece thrown along x with bias 0.5 heads for (0.89, 0.45, 0), so 6 m/s becomes about
        // 5.4 out and 2.7 up before the random part.
        const glm::vec3 velocity = out * explosionSpeed + RandomDirection() * engine::Random::Range(0.0f, randomSpeed);
        body->SetVelocity(velocity);
        body->SetAngularVelocity(RandomDirection() * engine::Random::Range(0.0f, maxSpin));
        if (!piece->ActiveSelf()) piece->SetActive(true);

        eng.Destroy(piece, std::max(0.0f, pieceLifetime));
        pieces_.emplace_back(piece);
        made.push_back(piece);
      }

  if (destroyOriginal)
    eng.Destroy(&target);
  else
    target.SetActive(false);
  return made;
}

// Skips handles whose object is gone and objects queued for destruction, but does not prune the
// list.
int MeshExplosion::LivePieces() const {
  int n = 0;
  for (const auto& p : pieces_)
    if (p && !p->IsDestroyQueued()) ++n;
  return n;
}

void MeshExplosion::Describe(engine::TypeBuilder<MeshExplosion>& t) {
  t.Field("piecesPerAxis", &MeshExplosion::piecesPerAxis)
      .Field("explosionSpeed", &MeshExplosion::explosionSpeed)
      .Field("randomSpeed", &MeshExplosion::randomSpeed)
      .Field("upwardBias", &MeshExplosion::upwardBias)
      .Field("maxSpin", &MeshExplosion::maxSpin)
      .Field("totalMass", &MeshExplosion::totalMass)
      .Field("pieceLifetime", &MeshExplosion::pieceLifetime)
      .Field("destroyOriginal", &MeshExplosion::destroyOriginal)
      .Field("pieceTemplate", &MeshExplosion::pieceTemplate);
}

} // namespace effects
