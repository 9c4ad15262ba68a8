/*
 * Moves the given registry into the runtime, which owns it from then on.
 */
#include "platform/core/runtime.h"

namespace ch {

Runtime::Runtime(ComponentRegistry types) : types_(std::move(types)) {}

Runtime::~Runtime() = default;

}  // namespace ch
