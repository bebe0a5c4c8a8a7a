/*
 * Dresses a skeleton in simple shapes, one child object per piece. On creation it finds the
 * figure, chooses an avatar, builds the pieces from its measures and places them; after that, each
 * late frame only moves them. The pieces are not children of the joints: pieces_ records each
 * one's joint and offset, and Follow() copies the joint's world placement onto it.
 */
#include "platform/animation/FigureLook.h"

#include "platform/animation/Animator.h"
#include "platform/animation/Avatar.h"
#include "platform/animation/HumanFigure.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace animation {

namespace {
// Keeps a piece's name apart from a joint's: the piece "Head" becomes "HeadMesh", while the joint
// without a prefix is "Head".
constexpr const char* kPieceSuffix = "Mesh"; // piece objects are named "<part>Mesh"
constexpr glm::vec4 kEyeColor{0.08f, 0.07f, 0.07f, 1.0f};
} // namespace

// Picks the avatar on this object first, then the figure's, then the default. The second choice
// needs figure_ to be set already.
const Avatar& FigureLook::Proportions() const {
  if (const Avatar* own = GetComponent<Avatar>()) return *own;
  if (const HumanFigure* f = figure_.Get()) return f->CurrentAvatar();
  return Avatar::Default();
}

void FigureLook::OnCreated() {
  // The figure's animator (on the figure, created before its children) has made the skeleton.
  figure_ = GetObject().GetComponentInParent<HumanFigure>();
  // The order matters: Build() reads figure_ through Proportions(), and Follow() walks the list
  // Build() fills. Without this first Follow() the pieces would wait for the late pass to reach
  // their joints.
  Build();
  Follow();
}

void FigureLook::OnLateFrame() { Follow(); }

// Finds or makes the piece's object and records how it hangs on its joint. An object that already
// exists keeps its own mesh and colour, and only its scale is set again; either way it joins
// pieces_, so Follow() moves it.
void FigureLook::AddPiece(const std::string& name, HumanJoint joint, const std::string& mesh, const glm::vec4& color,
                          const glm::vec3& size, const glm::vec3& offset, const glm::quat& rotation) {
  const std::string objectName = name + kPieceSuffix;
  engine::Transform* found = GetTransform().Find(objectName);
  engine::Object* o = found ? &found->GetObject() : nullptr;
  if (!o) {
    o = GetEngine().CreateObject(objectName, GetObject().GetScene());
    o->GetTransform().SetParent(&GetTransform(), false);
    auto* r = o->AddComponent<render::MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
  }
  o->GetTransform().SetLocalScale(size);
  pieces_.push_back({o, joint, offset, rotation});
}

// Sizes are worked out once, here, so later changes to the avatar, hairStyle or skirt do not
// reshape the pieces. The default look has 20: 7 for trunk, head and eyes, 1 for hair, 6 for the
// arms and 6 for the legs.
void FigureLook::Build() {
  // Drops the records, not the objects; AddPiece() finds those again by name.
  pieces_.clear();
  const Avatar& a = Proportions();
  // Must use the same 1.75 as Avatar's private Scale(), or the pieces stop fitting the joints.
  // Height scales lengths and the whole of the head, hands and feet; build scales the girth of
  // trunk, neck and limbs.
  const float s = a.height / 1.75f;
  const float b = a.build;
  const glm::vec4 legColor = trousersColor;
  // Body.
  AddPiece("Pelvis", HumanJoint::Hips, "Box", trousersColor, {a.hipWidth + 0.13f * b, 0.20f * s, 0.20f * b}, {0, -0.02f * s, 0});
  AddPiece("Belly", HumanJoint::Spine, "Box", shirtColor, {a.hipWidth + 0.10f * b, 0.22f * s, 0.19f * b}, {0, 0.10f * s, 0});
  AddPiece("Chest", HumanJoint::Chest, "Box", shirtColor, {a.shoulderWidth * 0.92f + 0.02f * b, 0.24f * s, 0.21f * b}, {0, 0.11f * s, 0});
  AddPiece("Neck", HumanJoint::Neck, "Cylinder", skinColor, {0.09f * b, 0.10f * s, 0.09f * b}, {0, 0.05f * s, 0});
  // Head, face and hair.
  AddPiece("Head", HumanJoint::Head, "Sphere", skinColor, {0.19f * s, 0.23f * s, 0.21f * s}, {0, 0.10f * s, 0.01f * s});
  // With a sphere of diameter 1 as the mesh, these offsets put the eye centres almost exactly on
  // the head's surface, so about half of each eye shows. Resizing the head means moving the eyes
  // too.
  AddPiece("EyeL", HumanJoint::Head, "Sphere", kEyeColor, glm::vec3(0.028f * s), {-0.038f * s, 0.12f * s, 0.105f * s});
  AddPiece("EyeR", HumanJoint::Head, "Sphere", kEyeColor, glm::vec3(0.028f * s), {0.038f * s, 0.12f * s, 0.105f * s});
  // Long and Bun add their piece to this cap, Short has the cap alone, and Bald has none of them.
  if (hairStyle != HairStyle::Bald)
    AddPiece("Hair", HumanJoint::Head, "Sphere", hairColor, {0.205f * s, 0.16f * s, 0.225f * s}, {0, 0.15f * s, -0.012f * s});
  if (hairStyle == HairStyle::Long)
    AddPiece("HairBack", HumanJoint::Head, "Box", hairColor, {0.19f * s, 0.27f * s, 0.07f * s}, {0, 0.03f * s, -0.085f * s});
  if (hairStyle == HairStyle::Bun)
    AddPiece("HairBun", HumanJoint::Head, "Sphere", hairColor, glm::vec3(0.09f * s), {0, 0.17f * s, -0.11f * s});
  // Arms: sleeves over the upper arms, bare forearms and hands.
  const float upperArm = a.BoneLength(HumanJoint::LeftUpperArm);
  const float lowerArm = a.BoneLength(HumanJoint::LeftLowerArm);
  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    const std::string n = left ? "Left" : "Right";
    // The centre lies half a bone below the shoulder, raised by 0.01. For a unit box at 1.75 m the
    // sleeve is 0.32 m long and runs from 0.03 above the shoulder to 0.01 past the elbow, which
    // covers both joints.
    AddPiece(n + "UpperArm", left ? HumanJoint::LeftUpperArm : HumanJoint::RightUpperArm, "Box", shirtColor,
             {0.095f * b, upperArm + 0.04f * s, 0.095f * b}, {0, -0.5f * upperArm + 0.01f * s, 0});
    AddPiece(n + "LowerArm", left ? HumanJoint::LeftLowerArm : HumanJoint::RightLowerArm, "Box", skinColor,
             {0.072f * b, lowerArm, 0.072f * b}, {0, -0.5f * lowerArm, 0});
    AddPiece(n + "Hand", left ? HumanJoint::LeftHand : HumanJoint::RightHand, "Sphere", skinColor,
             {0.075f * s, 0.13f * s, 0.05f * s}, {0, -0.06f * s, 0});
  }
  // Legs and shoes.
  const float upperLeg = a.BoneLength(HumanJoint::LeftUpperLeg);
  const float lowerLeg = a.BoneLength(HumanJoint::LeftLowerLeg);
  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    const std::string n = left ? "Left" : "Right";
    AddPiece(n + "UpperLeg", left ? HumanJoint::LeftUpperLeg : HumanJoint::RightUpperLeg, "Box", skirt ? skinColor : legColor,
             {0.135f * b, upperLeg + 0.02f * s, 0.135f * b}, {0, -0.5f * upperLeg, 0});
    AddPiece(n + "LowerLeg", left ? HumanJoint::LeftLowerLeg : HumanJoint::RightLowerLeg, "Box", skirt ? skinColor : legColor,
             {0.105f * b, lowerLeg, 0.105f * b}, {0, -0.5f * lowerLeg, 0});
    AddPiece(n + "Foot", left ? HumanJoint::LeftFoot : HumanJoint::RightFoot, "Box", shoesColor,
             {0.10f * s, 0.08f * s, 0.25f * s}, {0, -0.035f * s, 0.055f * s});
  }
  // Hangs from the hips, so it does not bend with the thighs. It takes the trousers' colour, as
  // the legs show skin in this case.
  if (skirt)
    AddPiece("Skirt", HumanJoint::Hips, "Cylinder", trousersColor, {a.hipWidth + 0.24f * b, 0.36f * s, 0.30f * b}, {0, -0.17f * s, 0});
}

void FigureLook::Follow() {
  HumanFigure* f = figure_.Get();
  if (!f) return;
  for (const Piece& p : pieces_) {
    engine::Object* o = p.object.Get();
    engine::Transform* joint = f->Joint(p.joint);
    // A piece whose object or joint is gone is passed over and the others still move.
    if (!o || !joint) continue;
    // The offset is in the joint's frame, and the piece's own rotation applies before the joint's.
    // Scale is left alone, so the size set in AddPiece() stays.
    o->GetTransform().SetPositionAndRotation(joint->TransformPoint(p.offset), joint->Rotation() * p.rotation);
  }
}

void FigureLook::Describe(engine::TypeBuilder<FigureLook>& t) {
  t.Field("skinColor", &FigureLook::skinColor)
      .Field("hairColor", &FigureLook::hairColor)
      .Field("shirtColor", &FigureLook::shirtColor)
      .Field("trousersColor", &FigureLook::trousersColor)
      .Field("shoesColor", &FigureLook::shoesColor)
      .Field("hairStyle", &FigureLook::hairStyle)
      .Field("skirt", &FigureLook::skirt);
}

} // namespace animation
