#pragma once
// A linked GLSL program with its uniforms looked up by name (and cached).  Shader sources are
// written once, without a version line: the program puts the line (and, for OpenGL ES, the
// default precisions) of the context's API in front.
#include <string>
#include <unordered_map>

#include "platform/core/math.h"

namespace ch {

// The drawing API of a context: desktop OpenGL 3.3 core, or OpenGL ES 3.0 (phones).
enum class GlApi { Desktop, Es };
const char* glApiName(GlApi api);
// "#version 330 core", or "#version 300 es" with the precisions every shader here relies on.
const char* glslHeader(GlApi api);

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links the sources under `api`'s header; throws std::runtime_error with the
  // compiler's log and `name`.
  void build(const std::string& name, GlApi api, const char* vertexSource, const char* fragmentSource);
  void use() const;
  unsigned id() const { return id_; }

  void set(const char* uniform, const Mat4& m);
  void set(const char* uniform, const Vec4& v);
  void set(const char* uniform, const Vec3& v);
  void set(const char* uniform, float v);
  void set(const char* uniform, int v);

 private:
  int location(const char* uniform);
  unsigned id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace ch
