#pragma once
// The renderer's shader bodies, without their version line (ShaderProgram::Source adds it):
// each compiles as GLSL 3.30 core and as GLSL ES 3.00.
//
// Lit:    instanced meshes lit by the sun and the ambient light, with the main texture, vertex
//         and instance colours, a hard shadow-map lookup and linear distance fog.
// Shadow: instanced meshes into the sun's depth map.
// Ui:     the interface's triangles in window pixels, textured and coloured.
//
// Vertex attributes: 0 position, 1 normal, 2 texture coordinate, 3 vertex colour; per instance:
// 4-7 world matrix columns, 8 tint (the material's "_Color"), 9 texture offset (xy) and scale
// (zw) of "_MainTex", 10 flags (x: receives shadows).

namespace render {

class ShaderSources {
public:
  static const char* LitVertex();
  static const char* LitFragment();
  static const char* ShadowVertex();
  static const char* ShadowFragment();
  static const char* UiVertex();
  static const char* UiFragment();
};

} // namespace render
