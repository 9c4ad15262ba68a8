#pragma once
// The fuzzing entry points: each takes one input as bytes and runs a loader the way the game
// runs it.  A loader may refuse the input with its documented error (a SceneLoadError or
// std::runtime_error naming the file); anything else escapes, and the fuzzer reports it.
// The libFuzzer programs (fuzz/fuzz_*.cpp, built with -DCROWNHOLD_FUZZ=ON) call these, and so
// does the test suite, over every file of each corpus.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ch::fuzz {

// Scene, prefab, animator and effect files; which one the input is comes from its keys
// ("objects": a scene, "object": a prefab, "layers" or "parameters": an animator, else an
// effect).  Scenes and prefabs are built into a real scene over the game's own assets.
int loaderInput(const std::uint8_t* data, std::size_t size);
// The saved progress record (progress.json), opened by a real store in a scratch directory.
// An input whose first byte is odd ('{' is) is signed with the right checksum first when it
// is JSON, so the checks behind the checksum are reached too.
int recordInput(const std::uint8_t* data, std::size_t size);
// An input script (--input), applied frame by frame.
int scriptInput(const std::uint8_t* data, std::size_t size);
// An input replay (--replay), played back.
int replayInput(const std::uint8_t* data, std::size_t size);

// The entry point of a harness by its name in fuzz/corpus.txt; null for an unknown name.
using Entry = int (*)(const std::uint8_t*, std::size_t);
Entry entryNamed(const std::string& name);

}  // namespace ch::fuzz
