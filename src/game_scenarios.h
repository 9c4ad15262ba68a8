#pragma once
// The game's scenarios for the sandbox (`crownhold sandbox`): moments of play set up in the
// kingdom, each under a category and a name.
#include "platform/debug/sandbox_catalog.h"

void registerGameScenarios(ch::SandboxCatalog& catalog);
