#include "enemies/enemygen.h"

#include "enemies/enemy.h"
#include "enemies/machine.h"
#include "game_rules.h"
#include "platform/audio/audio_system.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"

using namespace ch;

CH_REGISTER_COMPONENT(enemygen) {
  t.field("gentime", &enemygen::gentime, rules::interval());
  t.field("enemies", &enemygen::enemies, rules::items());
  t.method("checktogen", &enemygen::checktogen);
}

void enemygen::start() { invoke("checktogen", gentime); }

bool enemygen::standing(const SceneObject& group) {
  if (!group.activeInHierarchy()) return false;
  std::vector<Enemy*> soldiers;
  group.getComponentsInChildren<Enemy>(soldiers, false);
  return !soldiers.empty();
}

void enemygen::checktogen() {
  for (SceneObject* g : enemies)
    if (g && standing(*g)) {
      invoke("checktogen", retryDelay);
      return;
    }
  // An empty list has nothing to send; the chain still goes on, so groups set later are sent.
  if (!enemies.empty()) {
    if (enemynum < 0 || enemynum >= static_cast<int>(enemies.size())) enemynum = 0;
    if (SceneObject* g = enemies[static_cast<size_t>(enemynum)]) {
      ch::playSound(*this, "wave");
      if (!g->activeSelf()) {
        g->setActive(true);
      } else {
        // A copy: a revived member may rearrange nothing, but the walk stays safe if it does.
        std::vector<SceneObject*> members = g->children();
        for (SceneObject* m : members) {
          if (auto* e = m->getComponent<Enemy>()) e->backfromdeath();
          else if (auto* mc = m->getComponent<::machine>()) mc->backfromdeath();
        }
      }
    }
    enemynum += 1;
    if (enemynum >= static_cast<int>(enemies.size())) enemynum = 0;
  }
  invoke("checktogen", gentime);
}
