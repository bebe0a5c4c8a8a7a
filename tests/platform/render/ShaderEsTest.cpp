// Every shader body also compiles as GLSL ES 3.00, in a real GLES 3 context (Mesa offers one
// under the offscreen video driver), so the phone port needs no second set of shaders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

#include "platform/render/ShaderProgram.h"
#include "platform/render/ShaderSources.h"

namespace render {
namespace {

// A hidden window supplies a real ES context, each shader pair is compiled and linked in it, and
// the driver's log becomes the failure message. Nothing is drawn. Where the machine has no video
// driver or no such context the test is skipped, as that says nothing about the shaders.
TEST(ShaderSources, CompileAndLinkAsGlslEs300) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  // GL attributes are global to SDL and may remain from an earlier window in this process;
  // resetting them leaves just the ES request below. They must be set before the window is
  // created.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* w = SDL_CreateWindow("es", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
  if (!ctx) {
    // Copied before the clean-up, because SDL keeps the message in its own buffer and the calls
    // below may overwrite it.
    const std::string why = SDL_GetError();
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no GLES 3 context here: " << why;
  }
  // Entry points of the ES context itself, whatever library the desktop build links.
  auto createShader = reinterpret_cast<PFNGLCREATESHADERPROC>(SDL_GL_GetProcAddress("glCreateShader"));
  // These lookups come after SDL_GL_CreateContext, which also makes the new context current;
  // function pointers may depend on the context.
  auto shaderSource = reinterpret_cast<PFNGLSHADERSOURCEPROC>(SDL_GL_GetProcAddress("glShaderSource"));
  auto compileShader = reinterpret_cast<PFNGLCOMPILESHADERPROC>(SDL_GL_GetProcAddress("glCompileShader"));
  auto getShaderiv = reinterpret_cast<PFNGLGETSHADERIVPROC>(SDL_GL_GetProcAddress("glGetShaderiv"));
  auto getShaderInfoLog = reinterpret_cast<PFNGLGETSHADERINFOLOGPROC>(SDL_GL_GetProcAddress("glGetShaderInfoLog"));
  auto createProgram = reinterpret_cast<PFNGLCREATEPROGRAMPROC>(SDL_GL_GetProcAddress("glCreateProgram"));
  auto attachShader = reinterpret_cast<PFNGLATTACHSHADERPROC>(SDL_GL_GetProcAddress("glAttachShader"));
  auto linkProgram = reinterpret_cast<PFNGLLINKPROGRAMPROC>(SDL_GL_GetProcAddress("glLinkProgram"));
  auto getProgramiv = reinterpret_cast<PFNGLGETPROGRAMIVPROC>(SDL_GL_GetProcAddress("glGetProgramiv"));
  auto getProgramInfoLog = reinterpret_cast<PFNGLGETPROGRAMINFOLOGPROC>(SDL_GL_GetProcAddress("glGetProgramInfoLog"));
  using GetStringFn = const GLubyte* (*)(GLenum);
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  ASSERT_TRUE(createShader && shaderSource && compileShader && getShaderiv && getShaderInfoLog && createProgram &&
              attachShader && linkProgram && getProgramiv && getProgramInfoLog && getString);
  const std::string version = reinterpret_cast<const char*>(getString(GL_VERSION));
  // A driver may return a later 3.x context than the 3.0 asked for, so only the major version is
  // matched. The text also rules out a desktop context.
  ASSERT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;

  // Returns the shader even when compiling failed. EXPECT records the error and the loop goes on,
  // so one run reports the faulty shaders together.
  auto compile = [&](GLenum stage, const char* body) -> GLuint {
    // The string has to live until glShaderSource has copied it, as p below points into it. The
    // null length array means the text ends at its terminating zero.
    const std::string text = ShaderProgram::Source(body, ShaderDialect::Essl300);
    const GLuint s = createShader(stage);
    const char* p = text.c_str();
    shaderSource(s, 1, &p, nullptr);
    compileShader(s);
    GLint ok = 0;
    getShaderiv(s, GL_COMPILE_STATUS, &ok);
    // Zero-filled, so that it prints as an empty string if the driver writes nothing.
    char log[2048] = {};
    getShaderInfoLog(s, sizeof log, nullptr, log);
    EXPECT_TRUE(ok) << log;
    return s;
  };
  struct Program {
    std::string name;
    std::string vertex;
    std::string fragment;
  };
  // Twelve programs in total: these two, eight lit variants from three on/off switches, and two
  // for water.
  std::vector<Program> programs = {{"shadow", ShaderSources::ShadowVertex(), ShaderSources::ShadowFragment()},
                                   {"sky", ShaderSources::SkyVertex(), ShaderSources::SkyFragment()}};
  for (bool shadows : {false, true})
    for (bool textured : {false, true})
      for (bool glossy : {false, true})
        programs.push_back({std::string("lit") + (shadows ? " shadowed" : "") + (textured ? " textured" : "") +
                                (glossy ? " glossy" : ""),
                            ShaderSources::LitVertex(shadows, textured, glossy),
                            ShaderSources::LitFragment(shadows, textured, glossy)});
  for (bool mirrored : {false, true})
    programs.push_back({std::string("water") + (mirrored ? " mirrored" : ""), ShaderSources::LitVertex(false, true, true),
                        ShaderSources::WaterFragment(mirrored)});
  for (const auto& p : programs) {
    SCOPED_TRACE(p.name);
    const GLuint program = createProgram();
    attachShader(program, compile(GL_VERTEX_SHADER, p.vertex.c_str()));
    attachShader(program, compile(GL_FRAGMENT_SHADER, p.fragment.c_str()));
    // Linking finds what compiling each stage alone cannot, such as a fragment input that the
    // vertex stage does not write with the same type.
    linkProgram(program);
    GLint linked = 0;
    getProgramiv(program, GL_LINK_STATUS, &linked);
    char log[2048] = {};
    getProgramInfoLog(program, sizeof log, nullptr, log);
    EXPECT_TRUE(linked) << log;
  }
  // Deleting the context also frees the shaders and programs, which are not deleted one by one. It
  // goes before its window, and the video subsystem last.
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace render
