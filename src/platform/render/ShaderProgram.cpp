/*
 * Turns two shader bodies into one linked GL program and feeds its uniforms. Build() puts the
 * version line before each body, compiles both and links them, stopping at the first failure with
 * the driver's log in error_. Set() finds a uniform's location through Uniform(), which asks GL
 * once per name, and writes to whichever program is in use, so Use() has to come first.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Window.h"

namespace render {

namespace {

// Returns 0 on failure, with the log in `error` and the shader already deleted; otherwise the
// caller has to delete the shader.
unsigned Compile(GLenum stage, const std::string& source, std::string& error) {
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // GL may report a length of 0 for an empty log; one zeroed byte still leaves data() a
    // terminated string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

} // namespace

// GLSL wants #version before anything but blanks and comments, so #define lines belong in `body`,
// after it.
std::string ShaderProgram::Source(const char* body, ShaderDialect dialect) {
  if (dialect == ShaderDialect::Essl300)
    return std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n") + body;
  return std::string("#version 330 core\n") + body;
}

ShaderProgram::~ShaderProgram() {
  // GL objects go with their context, and no GL call may be made without one.
  if (program_ && Window::ContextLive()) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexBody, const char* fragmentBody) {
  error_.clear();
  const unsigned vs = Compile(GL_VERTEX_SHADER, Source(vertexBody, ShaderDialect::Glsl330), error_);
  if (!vs) return false;
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, Source(fragmentBody, ShaderDialect::Glsl330), error_);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; it goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error_ = std::string("link: ") + log;
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  // Locations belong to one linked program, so none may be carried over to the next.
  uniforms_.clear();
  return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

// A name the program lacks, or that the compiler dropped as unused, is kept as -1, which glUniform
// calls ignore.
int ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const int location = glGetUniformLocation(program_, name);
  uniforms_.emplace(name, location);
  return location;
}

void ShaderProgram::Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
void ShaderProgram::Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
void ShaderProgram::Set(const char* name, glm::vec2 v) { glUniform2fv(Uniform(name), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* name, glm::vec3 v) { glUniform3fv(Uniform(name), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* name, glm::vec4 v) { glUniform4fv(Uniform(name), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* name, const glm::mat4& v) {
  // GL_FALSE: glm stores matrices by column, as GL reads them.
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(v));
}

} // namespace render
