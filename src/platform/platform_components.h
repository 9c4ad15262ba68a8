#pragma once
// The engine layer's component types, made loadable by name.  Whoever builds a runtime calls
// this (the runner, the tests, the benchmarks), then the game's own list.
namespace ch {

class ComponentRegistry;

void registerPlatformComponents(ComponentRegistry& registry);

}  // namespace ch
