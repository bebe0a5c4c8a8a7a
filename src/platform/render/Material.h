#pragma once
// How a surface looks: named colour properties ("_Color", the main tint) and named texture
// properties ("_MainTex", the main picture) with an offset and a scale for each texture.
// Materials are shared: every mesh renderer that uses a material draws with its current
// values, so setting "_Color" on the car body material repaints every renderer using it.
// A renderer that needs values of its own takes a copy (MeshRenderer::Material()).
//
// The renderer reads "_Color", "_MainTex" and two numbers: "_Reflect" (0..1, how much of the
// sky a glossy surface mirrors: car paint's clear coat, glass) and "_Emission" (0..1, how much a
// surface glows in its own colour whatever the light: lamps). "_Mirror" (0 or 1) marks a still
// water surface, horizontal: drawn with moving ripples, mirroring the sky, and near enough at the
// higher quality levels the scene too (see Renderer). Other names are kept for game code to
// read back.

#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace render {

class Texture;

class Material {
public:
  static constexpr const char* kColor = "_Color";
  static constexpr const char* kMainTex = "_MainTex";
  static constexpr const char* kReflect = "_Reflect";
  static constexpr const char* kEmission = "_Emission";
  static constexpr const char* kMirror = "_Mirror";

  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
  };

  explicit Material(std::string name = {});

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // A new material with the same values (a renderer's own instance).
  std::shared_ptr<Material> Copy(const std::string& name) const;

  // Colours. An unknown colour property reads as white; HasColor tells the two apart.
  void SetColor(const std::string& property, glm::vec4 color);
  glm::vec4 GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
  void SetColor(glm::vec4 color) { SetColor(kColor, color); }
  glm::vec4 Color() const { return mainColor_; }

  // Numbers. An unknown number property reads as 0.
  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property) const;
  float Reflect() const { return reflect_; }
  float Emission() const { return emission_; }
  bool Mirror() const { return mirror_ > 0.0f; }

  // Textures and their placement. Offset and scale of an unset texture property can be set
  // before the texture (a scrolling surface set up in any order).
  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  void SetTextureOffset(const std::string& property, glm::vec2 offset);
  glm::vec2 GetTextureOffset(const std::string& property) const;
  void SetTextureScale(const std::string& property, glm::vec2 scale);
  glm::vec2 GetTextureScale(const std::string& property) const;
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }
  const TextureSlot& MainTexture() const { return mainTex_; }

  // Every change bumps this (renderers that cache what they draw compare it).
  unsigned Version() const { return version_; }

private:
  std::string name_;
  std::map<std::string, glm::vec4> colors_;
  std::map<std::string, TextureSlot> textures_;
  std::map<std::string, float> floats_;
  // The properties the renderer reads every frame, kept apart so it needs no lookup.
  glm::vec4 mainColor_{1.0f};
  TextureSlot mainTex_;
  float reflect_ = 0.0f;
  float emission_ = 0.0f;
  float mirror_ = 0.0f;
  unsigned version_ = 0;
};

} // namespace render
