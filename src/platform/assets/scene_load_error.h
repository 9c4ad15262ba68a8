#pragma once
// The one error a scene, prefab or build-list file raises: its message names the file, the
// object path and the field, so a level designer can go straight to the fault.
#include <stdexcept>
#include <string>

namespace ch {

class SceneLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ch
