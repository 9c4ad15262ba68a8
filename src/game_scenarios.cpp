/*
 * Fills the sandbox catalog with ready-made moments of play, all in the same kingdom scene. Each
 * entry pairs saved progress, written into a preference store, with an optional step that arranges
 * the loaded scene. The progress function builds the first part; heroBeside and crossing do the
 * second. Entries without a scene step rely on their saved values alone.
 */
#include "game_scenarios.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/prefs/preference_store.h"

namespace {

const char* kKingdom = "scenes/meadow.json";

// A kingdom past its tutorial, with these saved values on top.
std::function<void(ch::PreferenceStore&)> progress(std::initializer_list<std::pair<const char*, int>> values) {
  // The keys and values are copied into strings and captured by value, because the initializer
  // list's own storage doesn't outlive this call while the returned function does.
  std::vector<std::pair<std::string, int>> kept(values.begin(), values.end());
  return [kept](ch::PreferenceStore& store) {
    // Written before the given values, so an entry that passes its own "tut" would override it.
    store.setInt("tut", 20);
    for (auto& [key, value] : kept) store.setInt(key, value);
  };
}

// The hero body put down at `at` (x, z on the ground).
void heroTo(ch::Scene& scene, float x, float z) {
  // The height is set to 0 whatever it was before. Without a "Hero" in the scene nothing moves.
  if (ch::SceneObject* hero = scene.findPath("Hero")) hero->setPosition(ch::Vec3(x, 0.f, z));
}

// Offsets are along the world's x and z, not the object's own facing: an object at 5, 8 with dx 0
// and dz -1.2 puts the hero at 5, 6.8. A path that isn't found leaves him where he is.
void heroBeside(ch::Scene& scene, const std::string& path, float dx, float dz) {
  if (ch::SceneObject* o = scene.findPath(path)) heroTo(scene, o->position().x + dx, o->position().z + dz);
}

// Every agent walking on the mesh sent to the point across the kingdom's centre from it.
void crossing(ch::Scene& scene) {
  scene.forEachObject([](ch::SceneObject& o) {
    auto* agent = o.getComponent<ch::NavAgent>();
    if (!agent || !agent->isActiveAndEnabled()) return;
    // Mirrors the position through the world's origin: an agent at 3, -8 is sent to -3, 8. The
    // height is kept.
    ch::Vec3 p = o.position();
    (void)agent->setDestination(ch::Vec3(-p.x, p.y, -p.z));
  });
}

}  // namespace

void registerGameScenarios(ch::SandboxCatalog& catalog) {
  catalog.add({"economy",
               "pickup burst",
               kKingdom,
               "the hero chops a tree: wood bursts out, waits and flies to the hero",
               {},
               progress({}),
               [](ch::Scene& s) { heroBeside(s, "Forest/Tree 1", 0.f, -1.2f); }});
  catalog.add({"economy",
               "pad payment",
               kKingdom,
               "the hero stands on the throne's pad with a full purse and pays",
               {},
               progress({{"coin", 999}, {"wood", 999}, {"rock", 999}}),
               [](ch::Scene& s) { heroBeside(s, "Kingdom/Throne Pad", 0.f, 0.f); }});
  catalog.add({"siege",
               "wave against a tower",
               kKingdom,
               "zone 2's first wave comes on while the first tower stands",
               {},
               progress({{"horse", 1}, {"tower1", 1}, {"zone", 2}}),
               {}});
  catalog.add({"combat",
               "army fight",
               kKingdom,
               "guards, infantry and an archer meet zone 2's wave",
               {},
               progress({{"zone", 2}, {"guardnum", 3}, {"infantrynum", 2}, {"archernum", 1}}),
               {}});
  catalog.add({"navigation",
               "crowd crossing",
               kKingdom,
               "every agent on the mesh walks across the kingdom's centre at once",
               {},
               progress({{"zone", 2}, {"guardnum", 3}, {"infantrynum", 3}}),
               crossing});
  catalog.add({"siege",
               "catapult at an outpost",
               kKingdom,
               "the catapult of zone 5 against the enemy outpost",
               {},
               progress({{"horse", 1}, {"factory", 1}, {"catapult", 1}, {"zone", 5}}),
               {}});
}
