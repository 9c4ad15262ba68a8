#include "platform/core/runtime.h"

#include "platform/core/scene.h"

namespace ch {

Runtime::Runtime(ComponentRegistry types) : types_(std::move(types)) {}

Runtime::~Runtime() = default;

namespace {
// Set only while a scene constructs a component (see ComponentConstruction).
thread_local Runtime* tConstructing = nullptr;
}  // namespace

ComponentConstruction::ComponentConstruction(Scene& scene) : previous_(tConstructing) { tConstructing = &scene.runtime(); }
ComponentConstruction::~ComponentConstruction() { tConstructing = previous_; }
Runtime* ComponentConstruction::runtime() { return tConstructing; }

}  // namespace ch
