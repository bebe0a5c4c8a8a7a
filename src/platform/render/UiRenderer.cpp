#include "platform/render/UiRenderer.h"

#include <cstddef>
#include <cstdint>

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/render/ShaderProgram.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/Window.h"
#include "platform/ui/DrawFont.h"
#include "platform/ui/DrawList.h"

namespace render {

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
  if (!vao_ || !Window::ContextLive()) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

bool UiRenderer::Setup(std::string& error) {
  program_ = std::make_unique<ShaderProgram>();
  if (!program_->Build(ShaderSources::UiVertex(), ShaderSources::UiFragment())) {
    error = "interface shader: " + program_->Error();
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(ui::DrawVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ui::DrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ui::DrawVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ui::DrawVertex, color)));
  glBindVertexArray(0);
  program_->Use();
  program_->Set("uTexture", 0);
  return true;
}

const Texture& UiRenderer::TextureFor(const std::string& key) {
  if (key.empty()) return *TextureLibrary::White();
  if (key.rfind("font:", 0) == 0) {
    auto& atlas = atlases_[key];
    if (!atlas) {
      // The font is cached by the same key, so this finds the one that drew the glyphs.
      const auto colon = key.rfind(':');
      const ui::DrawFont* font = ui::DrawFont::Find(key.substr(5, colon - 5), std::stoi(key.substr(colon + 1)));
      Bitmap pixels(font ? font->AtlasWidth() : 1, font ? font->AtlasHeight() : 1, {255, 255, 255, 0});
      if (font) {
        // Coverage rows come from the bottom; bitmaps keep rows from the top.
        const auto width = static_cast<std::size_t>(pixels.Width());
        const std::uint8_t* alpha = font->AtlasAlpha().data();
        std::uint8_t* out = pixels.Pixels().data();
        for (int y = 0; y < pixels.Height(); ++y) {
          const std::uint8_t* row = alpha + static_cast<std::size_t>(pixels.Height() - 1 - y) * width;
          for (std::size_t x = 0; x < width; ++x) out[x * 4 + 3] = row[x];
          out += width * 4;
        }
      }
      atlas = std::make_shared<Texture>(key, std::move(pixels));
      atlas->repeat = false;
      atlas->followsTextureLimit = false;
      atlas->mipmaps = false; // glyphs are drawn at the size they were baked at
    }
    return *atlas;
  }
  if (auto sprite = TextureLibrary::Find(key)) {
    // Interface pictures stop at their edges (a stretched sprite must not bleed round).
    if (!sprite->GlName()) sprite->repeat = false;
    return *sprite;
  }
  return *TextureLibrary::White();
}

void UiRenderer::Prepare(const std::string& key) { TextureFor(key).Bind(0); }

int UiRenderer::Draw(const ui::DrawList& list, glm::ivec2 size) {
  if (list.Empty() || !program_ || !program_->Valid()) return 0;
  program_->Use();
  program_->Set("uScreenSize", glm::vec2(size));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(ui::DrawVertex)),
               list.Vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Indices().size() * sizeof(std::uint32_t)),
               list.Indices().data(), GL_STREAM_DRAW);
  int calls = 0;
  for (const ui::DrawCommand& c : list.Commands()) {
    if (!c.indexCount) continue;
    TextureFor(c.texture).Bind(0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

} // namespace render
