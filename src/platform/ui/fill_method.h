#pragma once
// How an image shows a part of itself by its fill amount.
//   horizontal: origin 0 fills from the left edge, 1 from the right;
//   vertical:   origin 0 fills from the bottom edge, 1 from the top;
//   radial360:  a sweep around the centre starting at origin 0 bottom, 1 right, 2 top, 3 left,
//               clockwise unless fillClockwise is off.
#include <string>

namespace ch {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// "horizontal", "vertical", "radial360"; throws std::invalid_argument otherwise.
FillMethod parseFillMethod(const std::string& name);
const char* fillMethodName(FillMethod m);
// How many origins the method has (2 for the straight fills, 4 for radial).
int fillOriginCount(FillMethod m);

}  // namespace ch
