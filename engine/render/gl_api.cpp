/*
 * Fills the table of OpenGL function pointers and builds shader programs through it. Load has to
 * succeed first, because BuildProgram and Compile call through the table they are given.
 */
#include "engine/render/gl_api.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine::render {

bool GlApi::Load() {
#ifdef TD_GL_ES
  // The browser's GL functions are linked, not looked up.
#define TD_GL_LOAD(type, name) name = &gl##name;
#else
// The stringized name gets its prefix back: for Clear the lookup is of "glClear". A missing
// function returns from Load at once, leaving the later members null.
#define TD_GL_LOAD(type, name)                                                          \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                     \
  if (!name) {                                                                          \
    Log::Error("OpenGL: the driver lacks gl" #name "; a 3.3 core context is required"); \
    return false;                                                                       \
  }
#endif
  TD_GL_FUNCTIONS(TD_GL_LOAD)
#undef TD_GL_LOAD
  return true;
}

namespace {

// Returns 0 after logging the driver's message; the failed shader is deleted here, so the caller
// owns only a nonzero result.
GLuint Compile(const GlApi& gl, GLenum kind, const char* source, const char* what) {
  GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof info, nullptr, info);
    Log::Error(std::string("OpenGL: shader '") + what + "' does not compile: " + info);
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint BuildProgram(const GlApi& gl, const char* vertexSource, const char* fragmentSource, const char* what) {
  GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertexSource, what);
  // Compiled even when the vertex shader failed, so one run logs the errors of both.
  GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, what);
  if (!vs || !fs) {
    if (vs) gl.DeleteShader(vs);
    if (fs) gl.DeleteShader(fs);
    return 0;
  }
  GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  gl.LinkProgram(program);
  // An attached shader is only marked for deletion and goes away with the program, so the program
  // is the one object left to own.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    gl.GetProgramInfoLog(program, sizeof info, nullptr, info);
    Log::Error(std::string("OpenGL: program '") + what + "' does not link: " + info);
    gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::render
