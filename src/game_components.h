#pragma once
// The game's component types and tags, made loadable by name.  Call it after
// ch::registerPlatformComponents on the registry of every runtime that plays the kingdom.
namespace ch {
class ComponentRegistry;
}

void registerGameComponents(ch::ComponentRegistry& registry);
