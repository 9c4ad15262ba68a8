#pragma once
// The tags fighters and the hero compare: who is who, and which weapon effect struck.
// Declared once here (the game's list of components calls declareAll) so scene files may use them.
namespace ch {
class ComponentRegistry;
}

namespace combattags {

// Who is who.
inline constexpr const char* Player = "Player";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* Guard = "Guard";
inline constexpr const char* machine = "machine";
inline constexpr const char* machineE = "machineE";
inline constexpr const char* outpost = "outpost";
inline constexpr const char* mage = "mage";
inline constexpr const char* Peasant = "Peasant";
inline constexpr const char* stone = "stone";
inline constexpr const char* Tree = "Tree";
inline constexpr const char* Rock = "Rock";
inline constexpr const char* zone = "zone";
inline constexpr const char* Untagged = "Untagged";

// Weapon effects (the tag of a particle effect's object).
inline constexpr const char* crossbow = "crossbow";
inline constexpr const char* ballista = "ballista";
inline constexpr const char* catapult = "catapult";
inline constexpr const char* tballista = "tballista";

// Makes the tags above known to `registry`.
void declareAll(ch::ComponentRegistry& registry);

}  // namespace combattags

// The physics layers fighters stand on.  Enemies' colliders and sight volumes meet only the
// hero, the player's side and pickups (physics_layers.json keeps them apart from each other,
// the ground and the scenery); weapon effects pick their targets by these layers too.
namespace combatlayers {
inline constexpr int hero = 9;
inline constexpr int enemies = 10;
inline constexpr int playerSide = 11;  // soldiers, towers, the player's siege machines, the mage
inline constexpr int ground = 12;
}  // namespace combatlayers
