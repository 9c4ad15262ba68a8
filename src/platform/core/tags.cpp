/*
 * Keeps one process-wide set of known tags, created on first use so static initialisers can
 * declare tags in any order; adding a tag twice changes nothing.
 */
#include "platform/core/tags.h"

namespace ch {

TagRegistry::TagRegistry() : tags_{"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly", "GameController"} {}

TagRegistry& TagRegistry::instance() {
  static TagRegistry r;
  return r;
}

void TagRegistry::add(const std::string& tag) { tags_.insert(tag); }
bool TagRegistry::known(const std::string& tag) const { return tags_.count(tag) != 0; }

bool declareTag(const std::string& tag) {
  TagRegistry::instance().add(tag);
  return true;
}

}  // namespace ch
