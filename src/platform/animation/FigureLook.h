#pragma once
// One look of a humanoid figure: the meshes a player sees (head, hair, body, limbs, hands,
// shoes) in the look's colours, made by the game from simple shapes and sized by the look's
// avatar (an Avatar on the same object, else the figure's). The look's object is a child of
// the figure; its pieces are its children and follow the figure's joints in the late pass, so
// hiding the look's object hides the look, and showing another one dresses the figure anew.
//
//   {"name": "lookMaleA", "components": [
//      {"type": "Avatar", "height": 1.80},
//      {"type": "FigureLook", "skinColor": [0.87, 0.7, 0.58, 1], "hairColor": [0.2, 0.13, 0.08, 1],
//       "shirtColor": [0.2, 0.4, 0.8, 1], "trousersColor": [0.15, 0.15, 0.2, 1]}]}

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/animation/HumanJoint.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}

namespace animation {

class Avatar;
class HumanFigure;

enum class HairStyle { Short = 0, Long = 1, Bald = 2, Bun = 3 };

class FigureLook : public engine::Component {
public:
  glm::vec4 skinColor{0.86f, 0.69f, 0.56f, 1.0f};
  glm::vec4 hairColor{0.18f, 0.12f, 0.08f, 1.0f};
  glm::vec4 shirtColor{0.25f, 0.45f, 0.75f, 1.0f};
  glm::vec4 trousersColor{0.16f, 0.17f, 0.22f, 1.0f};
  glm::vec4 shoesColor{0.10f, 0.08f, 0.07f, 1.0f};
  HairStyle hairStyle = HairStyle::Short;
  // A skirt over the thighs (the shins then show the skin).
  bool skirt = false;

  void OnCreated() override;
  void OnLateFrame() override;

  // Number of pieces the look is made of (after creation).
  std::size_t PieceCount() const { return pieces_.size(); }
  // Puts every piece where its joint is now (the late pass does this every frame).
  void Follow();

  static void Describe(engine::TypeBuilder<FigureLook>& t);

private:
  struct Piece {
    engine::Ref<engine::Object> object;
    HumanJoint joint = HumanJoint::Hips;
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  void Build();
  void AddPiece(const std::string& name, HumanJoint joint, const std::string& mesh, const glm::vec4& color,
                const glm::vec3& size, const glm::vec3& offset, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
  const Avatar& Proportions() const;

  std::vector<Piece> pieces_;
  engine::Ref<HumanFigure> figure_;
};

} // namespace animation
