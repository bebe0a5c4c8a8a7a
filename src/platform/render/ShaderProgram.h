#pragma once
// A linked GL program from a vertex and a fragment shader. Shader bodies are written once in
// the subset shared by GLSL 3.30 core and GLSL ES 3.00; only the version line (and the ES
// precision defaults) differ, added by Source().

#include <map>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

enum class ShaderDialect { Glsl330, Essl300 };

class ShaderProgram {
public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // The full text of a shader body in a dialect.
  static std::string Source(const char* body, ShaderDialect dialect);

  // Compiles and links (for the desktop context); false with the compiler's words in Error().
  bool Build(const char* vertexBody, const char* fragmentBody);
  const std::string& Error() const { return error_; }
  bool Valid() const { return program_ != 0; }

  void Use() const;
  int Uniform(const char* name);
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, glm::vec2 v);
  void Set(const char* name, glm::vec3 v);
  void Set(const char* name, glm::vec4 v);
  void Set(const char* name, const glm::mat4& v);

private:
  unsigned program_ = 0;
  std::string error_;
  std::map<std::string, int> uniforms_;
};

} // namespace render
