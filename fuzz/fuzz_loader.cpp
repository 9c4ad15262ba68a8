// libFuzzer program: see fuzz_targets.h and scripts/fuzz.sh.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return ch::fuzz::loaderInput(data, size); }
