#pragma once
// The known tags.  A scene that names a tag nobody declared fails to load.
#include <string>
#include <unordered_set>

namespace ch {

class TagRegistry {
 public:
  static TagRegistry& instance();
  void add(const std::string& tag);
  bool known(const std::string& tag) const;

 private:
  TagRegistry();
  std::unordered_set<std::string> tags_;
};

// Declares a tag from a static initialiser: `static const bool t = ch::declareTag("Tree");`
bool declareTag(const std::string& tag);

}  // namespace ch
