#pragma once
// The game's own debug drawing layers for the developer windows: the hero's reach and the
// zone volume.
#include <vector>

#include "platform/debug/debug_layers.h"

std::vector<ch::DebugLayer> gameDebugLayers();
