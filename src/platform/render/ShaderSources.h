#pragma once
// The renderer's shader bodies, without their version line (ShaderProgram::Source adds it):
// each compiles as GLSL 3.30 core and as GLSL ES 3.00.
//
// Lit:    instanced meshes lit by the sun and the ambient light (in linear light: colours are
//         decoded by squaring and the result encoded by its root), with vertex and instance
//         colours and linear distance fog (the way from the camera interpolated in units of the
//         fog's depth, see Fog); variants add the main texture (TEXTURED) and the
//         hard shadow-map lookup (SHADOWS) and the mirrored sky and sun highlight of paint and
//         glass (GLOSSY), so untextured, matt meshes and frames without shadows pay nothing for
//         them (a software rasteriser spends most of a frame in these shaders, and runs both
//         sides of a branch).
// Water:  the glossy lit body, textured, without shadows, for "_Mirror" surfaces (WATER):
//         moving ripples tilt the normal, and the sky's gradient is mirrored; the mirrored variant
//         (MIRROR) mirrors the picture of the scene drawn in the water's plane instead where it
//         has one, looked up where the pixel lies in the camera's viewport, shifted by the
//         ripples. Drawn with the lit vertex shader (textured, glossy, no shadows).
// Sky:    one triangle over the picture at the far plane: the horizon-to-zenith gradient with
//         the sun's glow and disc (drawn after the solid scene, so it shades only sky pixels).
// Shadow: instanced meshes into the sun's depth map.
// Smooth: the finished 3D picture (as big as the window) onto the window with its edges
//         smoothed: where the brightness steps between a pixel and its four neighbours, the
//         pixel is blended with their mean, elsewhere it is kept. Five whole-pixel lookups.
// Ui:     the interface's triangles in window pixels, textured and coloured.
//
// Vertex attributes: 0 position, 1 normal, 2 texture coordinate, 3 vertex colour; per instance:
// 4-7 world matrix columns, 8 tint (the material's "_Color"), 9 texture offset (xy) and scale
// (zw) of "_MainTex", 10 flags (x: receives shadows).

#include <string>

namespace render {

class ShaderSources {
public:
  static std::string LitVertex(bool shadows, bool textured, bool glossy);
  static std::string LitFragment(bool shadows, bool textured, bool glossy);
  static std::string WaterFragment(bool mirrored);
  static const char* SkyVertex();
  static const char* SkyFragment();
  static const char* ShadowVertex();
  static const char* ShadowFragment();
  static const char* SmoothVertex();
  static const char* SmoothFragment();
  static const char* UiVertex();
  static const char* UiFragment();
};

} // namespace render
