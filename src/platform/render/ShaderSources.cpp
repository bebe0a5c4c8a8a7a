/*
 * Holds the GLSL text of the scene, shadow, sky, anti-aliasing and interface programs. The bodies
 * carry no version line, as ShaderProgram::Source() puts it in front. The lit pair is one text
 * whose #ifdef switches make variants, water among them, so a change there reaches them all; the
 * other shaders are fixed literals. Lit colours are decoded to linear light, summed, and encoded
 * again at the end of the fragment shader, while the sky and interface shaders work in screen
 * values throughout.
 */
#include "platform/render/ShaderSources.h"

#include <string>

namespace render {

namespace {

// Locations 0 to 3 come from the mesh, 4 to 10 from the instance, in the order of
// Renderer::Instance. Dividing the normal by the squared scales and then multiplying by the matrix
// leaves one division by the scale: at scale 2 along x, the normal's x becomes x / 4 * 2 = x / 2,
// as a stretched surface needs. The floor of 1e-8 keeps a flattened axis from dividing by zero.
// The shadow lookup starts from a point pushed out along the normal by uNormalBias, so that a
// surface does not shadow itself.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aUvTransform;
layout(location = 10) in vec4 aFlags;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFog; // 1 / (end - start) and start / (end - start); both 0 without fog
#ifdef SHADOWS
uniform mat4 uLightViewProjection;
uniform float uNormalBias;
out vec4 vLight; // w: receives shadows (1) or not (0); the projection is orthographic
#endif

#ifdef GLOSSY
out vec3 vWorld; // what the sky mirrors depends on the direction to the camera
#endif
out vec3 vFog; // from the camera to here, in units of the fog's depth: see Fog
out vec3 vNormal;
out vec4 vColor;
out vec2 vSurface; // x: sky mirrored (paint, glass), y: glow of its own (lamps)
#ifdef TEXTURED
out vec2 vUv;
#endif

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Normals of a scaled object: divide by the squared axis scales (exact for rotation and
  // scale, which is what transforms hold).
  mat3 m = mat3(model);
  vec3 scale2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
  vec3 n = normalize(m * (aNormal / scale2));
#ifdef GLOSSY
  vWorld = world.xyz;
#endif
  vFog = (world.xyz - uCameraPosition) * uFog.x;
  vNormal = n;
#ifdef TEXTURED
  vUv = aUv * aUvTransform.zw + aUvTransform.xy;
#endif
  // Colours are authored as they look on screen: decoded to linear light here (squared, a
  // cheap stand-in for the sRGB curve), so lighting adds and blends light, not screen values.
  vec4 c = aColor * aTint;
  vColor = vec4(c.rgb * c.rgb, c.a);
  vSurface = aFlags.yz;
#ifdef SHADOWS
  vLight = vec4((uLightViewProjection * vec4(world.xyz + n * uNormalBias, 1.0)).xyz * 0.5 + 0.5, aFlags.x);
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
#ifdef GLOSSY
in vec3 vWorld;
#endif
in vec3 vFog;
in vec3 vNormal;
in vec4 vColor;
in vec2 vSurface;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#ifdef SHADOWS
in vec4 vLight;
uniform highp sampler2DShadow uShadowMap; // compares; filtered, it blends the four nearest
uniform float uShadowBias;
uniform float uShadowStrength;
#endif

uniform vec3 uSunDirection;   // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;        // from above
uniform vec3 uGroundAmbient;  // from below
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;            // as in the vertex shader
uniform vec3 uSkyColor;       // overhead, for what glossy surfaces mirror
#ifdef WATER
uniform float uTime;          // seconds, for the ripples
#endif
#ifdef MIRROR
uniform sampler2D uReflection; // the scene mirrored in the water's plane, as this camera sees it
uniform vec4 uViewportRect;    // the camera's viewport in pixels: origin (xy), 1 / size (zw)
#endif

out vec4 fragColor;

#ifdef SHADOWS
// 1 in sunlight, 1 - strength in shadow; outside the map everything is lit.
float Sunlight() {
  vec3 p = vLight.xyz;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float lit = texture(uShadowMap, vec3(p.xy, p.z - uShadowBias));
  return 1.0 - uShadowStrength * (1.0 - lit);
}
#endif

// Screen values to linear light and back: the square and its root, a cheap stand-in for the
// sRGB curves (within a few percent of them where it matters, and three multiplies).
vec3 Linear(vec3 c) { return c * c; }
vec3 Display(vec3 c) { return sqrt(max(c, vec3(0.0))); }

// How far into the fog (0 none, 1 all) the pixel lies, from its straight-line distance to the
// camera. The way from the camera is interpolated already scaled by the fog's depth (exact: it
// is linear in the world position), so a pixel pays for a length and a subtraction alone.
float Fog() { return clamp(length(vFog) - uFog.y, 0.0, 1.0); }

void main() {
#ifdef TEXTURED
  vec4 texel = texture(uMainTex, vUv);
  vec4 albedo = vec4(Linear(texel.rgb), texel.a) * vColor;
#else
  vec4 albedo = vColor; // no texture, no fetch: most of the city is plain colour
#endif
  vec3 n = normalize(vNormal);
#ifdef WATER
  // Ripples: three small waves crossing, their slopes tilting the surface's normal.
  vec2 q = vWorld.xz;
  vec2 slope = vec2(0.9, 0.5) * cos(dot(q, vec2(0.9, 0.5)) * 3.1 + uTime * 2.2);
  slope += vec2(-0.4, 1.0) * cos(dot(q, vec2(-0.4, 1.0)) * 4.3 + uTime * 2.9);
  slope += vec2(0.7, -0.8) * (0.5 * cos(dot(q, vec2(0.7, -0.8)) * 7.7 + uTime * 4.1));
  n = normalize(n + vec3(slope.x, 0.0, slope.y) * 0.07);
#endif
  float diffuse = max(dot(n, uSunDirection), 0.0);
#ifdef SHADOWS
  if (vLight.w > 0.5 && diffuse > 0.0) diffuse *= Sunlight();
#endif
  // Lights are given as screen colours too: decoded, summed as light, encoded at the end.
  vec3 ambient = mix(Linear(uGroundAmbient), Linear(uAmbient), n.y * 0.5 + 0.5);
  vec3 sun = Linear(uSunColor);
  vec3 color = albedo.rgb * (ambient + sun * diffuse);
  float alpha = albedo.a;
  vec3 fogColor = Linear(uFogColor);
#ifdef GLOSSY
  if (vSurface.x > 0.0) {
    // A clear coat or a pane: the sky (horizon to overhead, the ground below the horizon)
    // mirrored more at grazing angles, and a sharp highlight of the sun where it is not shadowed.
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 r = reflect(-v, n);
    float facing = 1.0 - max(dot(n, v), 0.0);
    float f2 = facing * facing;
#ifdef WATER
    float mirrored = vSurface.x * (0.35 + 0.65 * f2 * facing); // water mirrors more head-on
#else
    float mirrored = vSurface.x * (0.12 + 0.88 * f2 * f2 * facing);
#endif
    vec3 sky = r.y >= 0.0 ? mix(uFogColor, uSkyColor, sqrt(r.y)) : mix(uFogColor, uGroundAmbient * 0.45, min(-r.y * 6.0, 1.0));
#ifdef MIRROR
    // The mirrored scene where it drew (alpha 1), the sky where it did not; the ripples shift it.
    vec4 scene = texture(uReflection, (gl_FragCoord.xy - uViewportRect.xy) * uViewportRect.zw + n.xz * 0.05);
    sky = mix(sky, scene.rgb, scene.a);
#endif
    float s = max(dot(r, uSunDirection), 0.0);
    float s4 = s * s * s * s, s16 = s4 * s4 * s4 * s4;
    color = mix(color, Linear(sky), mirrored) + sun * (s16 * s16 * s16 * min(diffuse * 4.0, 1.0) * vSurface.x * 2.0);
    alpha = max(alpha, mirrored);
  }
#endif
  color = mix(color, albedo.rgb * 1.96, vSurface.y); // 1.4 times as bright on screen
  fragColor = vec4(Display(mix(color, fogColor, Fog())), alpha);
}
)";

} // namespace

namespace {

// The defines must precede the body, whose #ifdef lines are read from top to bottom. The text is
// built anew on each call, so the caller has to keep the string while using its c_str().
std::string Variant(const char* body, bool shadows, bool textured, bool glossy) {
  std::string text;
  if (glossy) text += "#define GLOSSY 1\n";
  if (shadows) text += "#define SHADOWS 1\n";
  if (textured) text += "#define TEXTURED 1\n";
  return text + body;
}

} // namespace

// Give both stages the same switches: a fragment shader that reads vLight, vUv or vWorld does not
// link unless the vertex shader writes it.
std::string ShaderSources::LitVertex(bool shadows, bool textured, bool glossy) {
  return Variant(kLitVertex, shadows, textured, glossy);
}
std::string ShaderSources::LitFragment(bool shadows, bool textured, bool glossy) {
  return Variant(kLitFragment, shadows, textured, glossy);
}

// Water is always glossy and textured, since the ripples need vWorld and the mirror code sits
// inside the GLOSSY block. It reads no shadow map. Its vertex shader therefore has to be a glossy,
// textured variant.
std::string ShaderSources::WaterFragment(bool mirrored) {
  return std::string("#define WATER 1\n") + (mirrored ? "#define MIRROR 1\n" : "") + Variant(kLitFragment, false, true, true);
}

// Needs no vertex data: draw three vertices, and gl_VertexID 0, 1 and 2 give (-1, -1), (3, -1) and
// (-1, 3), a triangle that covers the whole -1 to 1 square. Its depth is 1, equal to a cleared
// depth buffer's, so the depth test must let equal values pass.
const char* ShaderSources::SkyVertex() {
  return R"(
uniform mat4 uInverseViewProjection;
out vec3 vFar; // the point on the far plane behind this pixel, in the world

void main() {
  // One triangle over the whole picture, at the far plane.
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vFar = far.xyz / far.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

const char* ShaderSources::SkyFragment() {
  return R"(
in vec3 vFar;

uniform vec3 uCameraPosition;
uniform vec3 uSunDirection; // towards the sun
uniform vec3 uSunColor;
uniform vec3 uHorizon;
uniform vec3 uZenith;

out vec4 fragColor;

void main() {
  vec3 d = normalize(vFar - uCameraPosition);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 color = mix(uHorizon, uZenith, sqrt(up));
  float s = max(dot(d, uSunDirection), 0.0);
  float s2 = s * s, s8 = s2 * s2 * s2 * s2;
  // A soft glow round the sun, and its disc.
  color += uSunColor * (0.25 * s8 * s8 + smoothstep(0.9990, 0.9994, s));
  fragColor = vec4(color, 1.0);
}
)";
}

// Uses the lit shader's locations for position and model matrix, so the same vertex and instance
// layout serves both passes. Its world position must be worked out as there, or shadows would part
// from their casters.
const char* ShaderSources::ShadowVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uLightViewProjection;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProjection * (model * vec4(aPosition, 1.0));
}
)";
}

// Writes no colour; the depth is stored without the shader's help.
const char* ShaderSources::ShadowFragment() {
  return R"(
void main() {
}
)";
}

// The same three-vertex triangle as the sky's, (-1, -1), (3, -1) and (-1, 3), but at depth 0.
const char* ShaderSources::SmoothVertex() {
  return R"(
void main() {
  // One triangle over the whole window.
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

// Pixels are fetched by window position, so the picture must match the window's size; at the
// borders the neighbours are clamped to the last pixel. The contrast is relative to the brightest
// of the five: with hi 1.0 and lo 0.87 it is 0.13, edge is 0.5, and a quarter of the neighbours'
// average is mixed in. A full edge takes half. The floor of 0.05 avoids dividing by zero on black
// and keeps faint steps in dark areas from counting as edges.
const char* ShaderSources::SmoothFragment() {
  return R"(
uniform sampler2D uPicture; // as big as the window

out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  // Whole pixels, no filtering: a software rasteriser's cheapest lookup.
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uPicture, 0) - 1;
  vec3 centre = texelFetch(uPicture, p, 0).rgb;
  vec3 l = texelFetch(uPicture, ivec2(max(p.x - 1, 0), p.y), 0).rgb;
  vec3 r = texelFetch(uPicture, ivec2(min(p.x + 1, last.x), p.y), 0).rgb;
  vec3 d = texelFetch(uPicture, ivec2(p.x, max(p.y - 1, 0)), 0).rgb;
  vec3 u = texelFetch(uPicture, ivec2(p.x, min(p.y + 1, last.y)), 0).rgb;
  float m = Luma(centre), a = Luma(l), b = Luma(r), c = Luma(d), e = Luma(u);
  float lo = min(m, min(min(a, b), min(c, e)));
  float hi = max(m, max(max(a, b), max(c, e)));
  // Only where the brightness steps (an edge) does the pixel take in its neighbours.
  float edge = smoothstep(0.06, 0.2, (hi - lo) / max(hi, 0.05));
  fragColor = vec4(mix(centre, 0.25 * (l + r + d + u), 0.5 * edge), 1.0);
}
)";
}

// Positions share uScreenSize's units, with the origin at the lower left and y up: on an 800 by
// 600 screen (0, 0) goes to (-1, -1) and (400, 300) to the centre. Neither side of uScreenSize may
// be 0.
const char* ShaderSources::UiVertex() {
  return R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;

void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// The vertex colour tints the texture, alpha included; a white texel leaves the colour as it is,
// which suits plain shapes.
const char* ShaderSources::UiFragment() {
  return R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";
}

} // namespace render
