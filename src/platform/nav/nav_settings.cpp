/*
 * Lists the bake parameters as fields and checks a complete set of them before it is used.
 * Navigation::bake copies the chosen component, or the defaults, into a local set and calls
 * validate on it before freeing the old mesh, so a bad value throws while the previous mesh and
 * crowd still stand.
 */
#include "platform/nav/nav_settings.h"

#include <stdexcept>

#include "platform/core/fields.h"

namespace ch {

CH_REGISTER_COMPONENT(NavSettings) {
  t.field("cellSize", &NavSettings::cellSize, atLeast(0.01));
  t.field("cellHeight", &NavSettings::cellHeight, atLeast(0.01));
  t.field("agentRadius", &NavSettings::agentRadius, atLeast(0));
  t.field("agentHeight", &NavSettings::agentHeight, above(0));
  t.field("maxClimb", &NavSettings::maxClimb, atLeast(0));
  t.field("maxSlope", &NavSettings::maxSlope, above(0), below(90));
  t.field("placementRange", &NavSettings::placementRange, atLeast(0));
  t.field("rebakeOnChange", &NavSettings::rebakeOnChange);
  // The two integers are registered without limits; validate enforces their ranges.
  t.field("tileSize", &NavSettings::tileSize);
  t.field("tilesPerFrame", &NavSettings::tilesPerFrame);
}

void NavSettings::validate(const std::string& where) const {
  // Throws at once, so only the first bad field is reported. Integers arrive as floats and print
  // with decimals: a tileSize of 50 reads 50.000000.
  auto fail = [&](const char* field, const char* rule, float v) {
    throw std::invalid_argument("NavSettings on '" + where + "': " + field + " must be " + rule + ", got " +
                                std::to_string(v));
  };
  // NaN fails every comparison, so each test is written to fail for it.
  if (!(cellSize >= 0.01f)) fail("cellSize", "at least 0.01", cellSize);
  if (!(cellHeight >= 0.01f)) fail("cellHeight", "at least 0.01", cellHeight);
  if (!(agentRadius >= 0.f)) fail("agentRadius", "0 or more", agentRadius);
  if (!(agentHeight > 0.f)) fail("agentHeight", "above 0", agentHeight);
  if (!(maxClimb >= 0.f)) fail("maxClimb", "0 or more", maxClimb);
  if (!(maxSlope > 0.f && maxSlope < 90.f)) fail("maxSlope", "between 0 and 90 degrees", maxSlope);
  if (!(placementRange >= 0.f)) fail("placementRange", "0 or more", placementRange);
  // A tile's layer stores its cells in bytes.
  if (tileSize < 16 || tileSize > 240 || tileSize % 8 != 0)
    fail("tileSize", "a multiple of 8 between 16 and 240 cells", static_cast<float>(tileSize));
  // With 0 the frame step would give updateTiles no budget, and queued obstacle changes would wait
  // for a full bake.
  if (tilesPerFrame < 1) fail("tilesPerFrame", "at least 1", static_cast<float>(tilesPerFrame));
}

}  // namespace ch
