/*
 * Converts fill methods to and from their scene-file names; the two functions must list the same
 * spellings, or a written name would not read back.
 */
#include "platform/ui/fill_method.h"

#include <stdexcept>

namespace ch {

FillMethod parseFillMethod(const std::string& name) {
  if (name == "horizontal") return FillMethod::Horizontal;
  if (name == "vertical") return FillMethod::Vertical;
  if (name == "radial360") return FillMethod::Radial360;
  throw std::invalid_argument("unknown fill method '" + name + "' (expected horizontal, vertical or radial360)");
}

const char* fillMethodName(FillMethod m) {
  switch (m) {
    case FillMethod::Horizontal:
      return "horizontal";
    case FillMethod::Vertical:
      return "vertical";
    case FillMethod::Radial360:
      return "radial360";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "?";
}

int fillOriginCount(FillMethod m) { return m == FillMethod::Radial360 ? 4 : 2; }

}  // namespace ch
