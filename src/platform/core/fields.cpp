#include "platform/core/fields.h"

#include "platform/core/scene.h"

namespace ch {

std::string describeJson(const nlohmann::json& j) {
  std::string s = j.dump();
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

void readFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    throw FieldError(std::string("expected ") + what + ", got " + describeJson(j));
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw FieldError(std::string("expected ") + what + ", got " + describeJson(j));
    out[i] = j[i].get<float>();
  }
}

Quat readRotation(const nlohmann::json& j) {
  if (j.is_array() && j.size() == 4) {
    float q[4];
    readFloats(j, q, 4, 4, "[x, y, z, w]");
    return glm::normalize(Quat(q[3], q[0], q[1], q[2]));
  }
  float e[3];
  readFloats(j, e, 3, 3, "euler degrees [x, y, z] or a quaternion [x, y, z, w]");
  return euler(e[0], e[1], e[2]);
}

void FieldTraits<std::vector<bool>>::read(const nlohmann::json& j, std::vector<bool>& out, FieldContext& ctx) {
  if (!j.is_array()) throw FieldError(std::string("expected a list, got ") + describeJson(j));
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    bool b = false;
    try {
      FieldTraits<bool>::read(j[i], b, ctx);
    } catch (const FieldError& e) {
      throw FieldError("item " + std::to_string(i) + ": " + e.what());
    }
    out.push_back(b);
  }
}

SceneObject* FieldContext::resolveObject(const std::string& path) const {
  SceneObject* o = nullptr;
  if (path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0)
    o = self_.find(path);
  else
    o = scene_.findPath(path);
  if (!o) throw FieldError("no object at '" + path + "'");
  return o;
}

}  // namespace ch
