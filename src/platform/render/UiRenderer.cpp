#include "platform/render/UiRenderer.h"

#include <chrono>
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
  if (!Window::ContextLive()) return;
  for (const auto& [key, atlas] : atlases_)
    if (atlas.gl && atlas.generation == Window::ContextGeneration()) glDeleteTextures(1, &atlas.gl);
  if (!vao_) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

namespace {

// A draw call that took this long compiled a state: the driver did not have it cached.
constexpr auto kCompiled = std::chrono::milliseconds(20);

} // namespace

bool UiRenderer::Link(std::string& error) {
  auto program = std::make_unique<ShaderProgram>();
  if (!program->Build(ShaderSources::UiVertex(), ShaderSources::UiFragment())) {
    error = "interface shader: " + program->Error();
    return false;
  }
  program_ = std::move(program);
  program_->Use();
  program_->Set("uTexture", 0);
  return true;
}

void UiRenderer::Relink() {
  std::string error;
  Link(error); // a program that does not link again keeps the one it had
}

bool UiRenderer::Setup(std::string& error) {
  if (!Link(error)) return false;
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
  return true;
}

void UiRenderer::BindTexture(const std::string& key) {
  if (key.rfind("font:", 0) == 0) {
    Atlas& atlas = atlases_[key];
    if (atlas.gl && atlas.generation == Window::ContextGeneration()) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, atlas.gl);
      return;
    }
    // The font is cached by the same key, so this finds the one that drew the glyphs. The
    // coverage goes up as it is, one byte a texel, read as white with that alpha: a quarter of
    // the memory of a colour picture, and no copy kept here.
    const auto colon = key.rfind(':');
    const ui::DrawFont* font = ui::DrawFont::Find(key.substr(5, colon - 5), std::stoi(key.substr(colon + 1)));
    const std::uint8_t none = 0;
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &atlas.gl);
    atlas.generation = Window::ContextGeneration();
    glBindTexture(GL_TEXTURE_2D, atlas.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Coverage rows come from the bottom, as GL reads them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font ? font->AtlasWidth() : 1, font ? font->AtlasHeight() : 1, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font ? font->AtlasAlpha().data() : &none);
    if (font) font->ReleaseAtlas(); // the GL has it now (baked again if ever read)
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Glyphs are drawn at the size they were baked at: no smaller levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return;
  }
  if (key.empty()) {
    TextureLibrary::White()->Bind(0);
  } else if (auto sprite = TextureLibrary::Find(key)) {
    // Interface pictures stop at their edges (a stretched sprite must not bleed round).
    if (!sprite->GlName()) sprite->repeat = false;
    sprite->Bind(0);
  } else {
    TextureLibrary::White()->Bind(0);
  }
}

void UiRenderer::Prepare(const std::string& key) { BindTexture(key); }

void UiRenderer::BeginWindowPass(glm::ivec2 size) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void UiRenderer::Warm(const std::string& key, glm::ivec2 size) {
  if (!program_ || !program_->Valid()) return;
  BeginWindowPass(size);
  program_->Use();
  program_->Set("uScreenSize", glm::vec2(size));
  BindTexture(key);
  const ui::DrawVertex corners[3] = {}; // all in one place: nothing is covered
  const std::uint32_t indices[3] = {0, 1, 2};
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
  const auto start = std::chrono::steady_clock::now();
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  if (std::chrono::steady_clock::now() - start > kCompiled) Relink();
}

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
  bool compiled = false;
  for (const ui::DrawCommand& c : list.Commands()) {
    if (!c.indexCount) continue;
    BindTexture(c.texture);
    const auto start = std::chrono::steady_clock::now();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
    compiled = compiled || std::chrono::steady_clock::now() - start > kCompiled;
    ++calls;
  }
  glBindVertexArray(0);
  if (compiled) Relink();
  return calls;
}

} // namespace render
