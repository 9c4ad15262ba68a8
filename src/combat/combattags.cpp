#include "combat/combattags.h"

#include "platform/core/tags.h"

namespace combattags {

namespace {
bool declareAll() {
  for (const char* t : {Player, Enemy, Guard, machine, machineE, outpost, mage, Peasant, stone, Tree, Rock, zone,
                        Untagged, crossbow, ballista, catapult, tballista})
    ch::declareTag(t);
  return true;
}
const bool g_declared = declareAll();
}  // namespace

bool declared() { return g_declared; }

}  // namespace combattags
