/*
 * Stores material properties in maps by name and mirrors the ones the renderer reads into plain
 * members. Each property setter writes the map first, then the mirror if the name matches, then
 * raises the version; a write that skipped these setters would leave the two out of step.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture.h"

namespace render {

// Puts the white default in the map too, so GetColor and HasColor agree with Color() from the
// start.
Material::Material(std::string name) : name_(std::move(name)) { colors_[kColor] = mainColor_; }

std::shared_ptr<Material> Material::Copy(const std::string& name) const {
  auto m = std::make_shared<Material>(*this);
  m->name_ = name;
  // Counting restarts, so a copy and its source can show the same version; a cache has to tell the
  // materials apart as well. Textures stay shared between the two.
  m->version_ = 0;
  return m;
}

void Material::SetColor(const std::string& property, glm::vec4 color) {
  colors_[property] = color;
  if (property == kColor) mainColor_ = color;
  ++version_;
}

glm::vec4 Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? glm::vec4(1.0f) : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
  floats_[property] = value;
  if (property == kReflect) reflect_ = value;
  if (property == kEmission) emission_ = value;
  if (property == kMirror) mirror_ = value;
  ++version_;
}

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
  // Creates the slot if needed, or keeps the offset and scale set before the texture arrived.
  TextureSlot& slot = textures_[property];
  slot.texture = std::move(texture);
  if (property == kMainTex) mainTex_ = slot;
  ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTextureOffset(const std::string& property, glm::vec2 offset) {
  TextureSlot& slot = textures_[property];
  slot.offset = offset;
  if (property == kMainTex) mainTex_ = slot;
  ++version_;
}

glm::vec2 Material::GetTextureOffset(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}

void Material::SetTextureScale(const std::string& property, glm::vec2 scale) {
  TextureSlot& slot = textures_[property];
  slot.scale = scale;
  if (property == kMainTex) mainTex_ = slot;
  ++version_;
}

glm::vec2 Material::GetTextureScale(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? glm::vec2(1.0f) : it->second.scale;
}

} // namespace render
