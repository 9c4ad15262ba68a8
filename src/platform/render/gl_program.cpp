/*
 * Compiles a vertex and a fragment shader under the API's header, links them into one GL program
 * and feeds its uniforms by name. A build replaces the held program only after the new one has
 * linked, so a failed build throws and leaves the earlier one usable. Uniforms are written to
 * whichever program GL has in use, so use() has to come before set(). Building, using and setting
 * all need a current GL context.
 */
#include "platform/render/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "platform/render/gl_api.h"

namespace ch {

const char* glApiName(GlApi api) { return api == GlApi::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }

const char* glslHeader(GlApi api) {
  if (api == GlApi::Es)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  return "#version 330 core\n";
}

namespace {
unsigned compile(const std::string& name, GlApi api, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  // GL joins the strings in order, and the version line has to come before any other code. The
  // null lengths below mean that both strings end at their terminator.
  const char* parts[2] = {glslHeader(api), source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("shader '" + name + "' (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             ") does not compile: " + log);
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

void GlProgram::build(const std::string& name, GlApi api, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = compile(name, api, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  try {
    fs = compile(name, api, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // No program holds the vertex shader yet, so nothing else would free it.
    glDeleteShader(vs);
    throw;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Attribute bindings take effect at the link, so this comes first. With aPos at 0 in every
  // program built here, position data set up for attribute 0 fits them all.
  glBindAttribLocation(p, 0, "aPos");
  glLinkProgram(p);
  // An attached shader is only marked for deletion and goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw std::runtime_error("shader '" + name + "' does not link: " + log);
  }
  // The cached locations belong to the old program, so they are dropped along with it.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  locations_.clear();
}

void GlProgram::use() const { glUseProgram(id_); }

// A name the program lacks is cached as -1, which the glUniform calls silently ignore, so setting
// a uniform the compiler removed does nothing.
int GlProgram::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(id_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

// GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
void GlProgram::set(const char* uniform, const Mat4& m) { glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m)); }
void GlProgram::set(const char* uniform, const Vec4& v) { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
void GlProgram::set(const char* uniform, const Vec3& v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
void GlProgram::set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
void GlProgram::set(const char* uniform, int v) { glUniform1i(location(uniform), v); }

}  // namespace ch
