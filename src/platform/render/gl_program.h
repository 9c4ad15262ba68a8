#pragma once
// A linked GLSL program with its uniforms looked up by name (and cached).
#include <string>
#include <unordered_map>

#include "platform/core/math.h"

namespace ch {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; throws std::runtime_error with the compiler's log and `name`.
  void build(const std::string& name, const char* vertexSource, const char* fragmentSource);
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
