/*
 * Registers the bake parameters with their allowed ranges. Navigation::bake checks the component
 * it picks against these rules again, which covers values set in code.
 */
#include "platform/nav/nav_settings.h"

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
  // A tile's layer stores its cells in bytes.
  t.field("tileSize", &NavSettings::tileSize, between(16, 240), multipleOf(8));
  // At least 1, since with a budget of 0 updateTiles would return without handing over any queued
  // obstacle change.
  t.field("tilesPerFrame", &NavSettings::tilesPerFrame, between(1, 1000));
  t.field("replansPerFrame", &NavSettings::replansPerFrame, between(1, 1000));
}

}  // namespace ch
