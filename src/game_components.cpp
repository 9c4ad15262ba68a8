// Every component type of the game, one line each, by subsystem, and the game's tags.  A
// type that is not here cannot be named in a scene file ("unknown component type");
// tests/platform/core/registry_test.cpp names any component source missing from this list.
#include "game_components.h"

#include "game_pictures.h"

#include "building/pricecard.h"
#include "building/unlocker.h"
#include "building/unlockmove.h"
#include "building/zoneupg.h"
#include "combat/armyupg.h"
#include "combat/combattags.h"
#include "combat/guard.h"
#include "economy/boatdrop.h"
#include "economy/chest.h"
#include "economy/coindrop.h"
#include "economy/fisherman.h"
#include "economy/mine.h"
#include "economy/resources.h"
#include "economy/rock.h"
#include "economy/rocks.h"
#include "economy/tree.h"
#include "economy/wood.h"
#include "enemies/enemy.h"
#include "enemies/enemygen.h"
#include "enemies/machine.h"
#include "enemies/machinepl.h"
#include "enemies/mage.h"
#include "enemies/outpost.h"
#include "enemies/tower.h"
#include "hero/cameramovement.h"
#include "hero/joystickmovement.h"
#include "hero/player.h"
#include "hero/plcustome.h"
#include "hero/reach.h"
#include "hero/worktarget.h"
#include "platform/core/component_registry.h"
#include "progression/playerui.h"
#include "progression/playerupg.h"
#include "startup/cameralook.h"
#include "startup/changemat.h"
#include "startup/init.h"
#include "startup/mobileutilescript.h"
#include "startup/musicbox.h"
#include "startup/ojig.h"
#include "startup/pausemenu.h"
#include "startup/plantrotator.h"
#include "startup/turnonafterseconds.h"
#include "tutorial/tutplayer.h"
#include "workers/miner.h"
#include "workers/taxpeasant.h"
#include "workers/woodcutter.h"

void registerGameComponents(ch::ComponentRegistry& r) {
  registerGamePictures();
  combattags::declareAll(r);
  // hero
  r.add<Player>();
  r.add<cameramovement>();
  r.add<joystickmovement>();
  r.add<plcustome>();
  r.add<reach>();
  r.add<worktarget>();
  // economy
  r.add<Rock>();
  r.add<boatdrop>();
  r.add<chest>();
  r.add<coindrop>();
  r.add<fisherman>();
  r.add<mine>();
  r.add<resources>();
  r.add<rocks>();
  r.add<tree>();
  r.add<wood>();
  // building
  r.add<pricecard>();
  r.add<unlocker>();
  r.add<unlockmove>();
  r.add<zoneupg>();
  // workers
  r.add<TaxPeasant>();
  r.add<miner>();
  r.add<woodcutter>();
  // army
  r.add<ArmyUpg>();
  r.add<Guard>();
  // enemies
  r.add<Enemy>();
  r.add<enemygen>();
  r.add<machine>();
  r.add<machinePL>();
  r.add<mage>();
  r.add<outpost>();
  r.add<tower>();
  // progression
  r.add<playerUI>();
  r.add<playerUpg>();
  // tutorial
  r.add<tutplayer>();
  // start-up and presentation
  r.add<CameraLook>();
  r.add<MobileUtileScript>();
  r.add<musicbox>();
  r.add<pausemenu>();
  r.add<OJig>();
  r.add<PlantRotator>();
  r.add<TurnOnAfterSeconds>();
  r.add<changemat>();
  r.add<init>();
}
