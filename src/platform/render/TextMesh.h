#pragma once
// Text drawn on a surface in the 3D scene (a number plate, a sign): the text is set in the
// game's font into a picture of `resolution` pixels that becomes the main texture of the mesh
// renderer on the same object (its own material copy, so other users of the material keep
// theirs). The text is centred and set smaller when it would not fit. Scene data:
//
//   {"type": "TextMesh", "text": "Brivano", "color": [0.05, 0.05, 0.1, 1],
//    "background": [0.95, 0.95, 0.9, 1], "resolution": [256, 64]}
//
// The picture is remade only when the text or its look changes (checked once a frame).

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Scene;
}

namespace render {

class Bitmap;

class TextMesh : public engine::Component {
public:
  std::string text;
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 background{1.0f, 1.0f, 1.0f, 1.0f};
  // Font resource name; empty: the game's default font.
  std::string font = "DejaVuSans-Bold";
  // Picture size in pixels (each side 8..1024).
  glm::vec2 resolution{256.0f, 64.0f};
  // Shows the picture mirrored left to right, for a face whose texture runs the other way
  // (the back face of a box seen from behind).
  bool flipX = false;
  // Shows the same text as another text mesh (a car's front plate follows the rear one, which
  // the garage sets).
  engine::Ref<TextMesh> sameAs;

  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetText() const { return text; }

  void OnEnabled() override;
  void OnLateFrame() override;

  // The text set into a picture as this component would (tests, tools); the font size used is
  // the largest that fits, and 0 when no font could be found (the picture is then plain).
  static Bitmap Render(const std::string& text, const std::string& font, glm::vec2 resolution, glm::vec4 color,
                       glm::vec4 background, int* fontSize = nullptr);

  // Makes ahead the font each text mesh of `scene` (its objects and templates) sets its text
  // in: called while a scene waits to be switched to, so the frame that enables its text
  // meshes finds the font made.
  static void PrepareFonts(const engine::Scene& scene);
  // The font size a text is set in on a picture of `resolution`: the largest whose line fits
  // inside the margins (0: none, or no font).
  static int FittingSize(const std::string& text, const std::string& font, glm::vec2 resolution);

  static void Describe(engine::TypeBuilder<TextMesh>& t);

private:
  void Apply();
  // The first (largest) font size tried for a picture `height` pixels high.
  static int LargestSize(int height);

  std::string shownText_;
  glm::vec4 shownColor_{-1.0f};
  glm::vec4 shownBackground_{-1.0f};
  bool shown_ = false;
};

} // namespace render
