#pragma once
// Shatters an object into physical pieces that fly apart and are cleaned up.
//
// The object's solid box collider (or, without one, its world scale) gives the block that is
// cut into piecesPerAxis³ equal boxes. Each piece becomes a dynamic body of its own, thrown
// outwards from the block's centre (and a little upwards) with some random spin, and is removed
// pieceLifetime seconds of game time later. The shattered object itself is removed at once
// (or only hidden, when destroyOriginal is off). A piece is a copy of pieceTemplate when one is
// set (e.g. a unit box with a mesh renderer and the prop's material), scaled to the piece size;
// otherwise a bare object with a box collider and a body.
//
// Randomness comes from the engine's seeded generator, so a run repeats exactly.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}

namespace effects {

class MeshExplosion : public engine::Component {
public:
  // Cuts per axis (clamped to 1..6).
  int piecesPerAxis = 3;
  // Outward speed of a piece (m/s), before the random part.
  float explosionSpeed = 6.0f;
  // Extra random speed, up to this much in any direction (m/s).
  float randomSpeed = 2.0f;
  // Added to every piece's outward direction before it is normalised: pieces fly up a little.
  float upwardBias = 0.5f;
  // Up to this many radians per second of spin about a random axis.
  float maxSpin = 8.0f;
  // Mass of the whole object, shared out over its pieces (kg).
  float totalMass = 20.0f;
  // Game seconds a piece lives.
  float pieceLifetime = 5.0f;
  bool destroyOriginal = true;
  engine::Ref<engine::Object> pieceTemplate;

  // Breaks `target` into pieces now; returns them (they are owned by this component's scene and
  // removed by themselves). Safe inside trigger and collision handlers. Does nothing for an
  // object that is hidden or already on its way out.
  std::vector<engine::Object*> Shatter(engine::Object& target);

  // Pieces made by this component that are still alive.
  int LivePieces() const;

  static void Describe(engine::TypeBuilder<MeshExplosion>& t);

private:
  std::vector<engine::Ref<engine::Object>> pieces_;
};

} // namespace effects
