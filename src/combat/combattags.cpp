/*
 * Registers the combat tags with the component registry in one loop; a new tag must join this list
 * too.
 */
#include "combat/combattags.h"

#include "platform/core/component_registry.h"

namespace combattags {

void declareAll(ch::ComponentRegistry& registry) {
  for (const char* t : {Player, Enemy, Guard, machine, machineE, outpost, mage, Peasant, stone, Tree, Rock, zone, Untagged,
                        crossbow, ballista, catapult, tballista})
    registry.declareTag(t);
}

}  // namespace combattags
