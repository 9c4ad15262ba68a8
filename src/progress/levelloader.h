#pragma once
// The progress record: one plain field per saved value, the defaults of a new game, and a
// loader and a saver per key.  Each component that needs saved values holds its own record;
// the preference store is the single source of truth.
//
// Loaders read the key into the field when the store has it and leave the field as it is
// otherwise; savers write the field unconditionally.  The constructor does not touch the
// store.
//
// Which store: a record that is a member of a component binds, when the component is
// constructed, to the preference store of the run whose scene makes it, so components just
// hold `LevelLoader levelLoader;`.  Elsewhere (the runner's tools, tests) the store is named:
// `LevelLoader record(store);`.  Loading or saving through a record bound to no store is a
// programming error and throws std::logic_error.
#include <string_view>
#include <vector>

namespace ch {
class PreferenceStore;
}

// One row per saved value, in field declaration order:
//   X(type, field, default, key, loader, saver)
// Method names do not always follow their key (LoadStory, LoadThrone, LoadplHP, LoadplDMG,
// LoadGuard, SavecurrenXp); they are kept as they are because the game calls them by name.
#define LEVELLOADER_FIELDS(X)                                             \
  X(int, xplevel, 1, "xplevel", Loadxplevel, Savexplevel)                 \
  X(int, coin, 25, "coin", LoadCoin, SaveCoin)                            \
  X(int, chest, 0, "chest", Loadchest, Savechest)                         \
  X(int, horse, 0, "horse", LoadHorse, SaveHorse)                         \
  X(int, wood, 10, "wood", LoadWood, SaveWood)                            \
  X(int, rock, 10, "rock", LoadRock, SaveRock)                            \
  X(int, fish, 0, "fish", Loadfish, Savefish)                             \
  X(int, tut, 0, "tut", LoadTut, SaveTut)                                 \
  X(int, storyboard, 0, "storyboard", LoadStory, SaveStory)               \
  X(int, throneplace, 0, "throneplace", LoadThrone, SaveThrone)           \
  X(int, barrack, 0, "barrack", LoadBarrack, SaveBarrack)                 \
  X(int, woodhouse, 0, "woodhouse", Loadwoodhouse, Savewoodhouse)         \
  X(int, smithhouse, 0, "smithhouse", Loadsmithhouse, Savesmithhouse)     \
  X(int, fishhouse, 0, "fishhouse", Loadfishhouse, Savefishhouse)         \
  X(int, mine, 0, "mine", Loadmine, Savemine)                             \
  X(int, factory, 0, "factory", Loadfactory, Savefactory)                 \
  X(int, outpost, 0, "outpost", Loadoutpost, Saveoutpost)                 \
  X(int, catapult, 0, "catapult", Loadcatapult, Savecatapult)             \
  X(int, ballista, 0, "ballista", Loadballista, Saveballista)             \
  X(int, mageplace, 0, "mageplace", Loadmageplace, Savemageplace)         \
  X(int, tower1, 0, "tower1", Loadtower1, Savetower1)                     \
  X(int, tower2, 0, "tower2", Loadtower2, Savetower2)                     \
  X(int, tower3, 0, "tower3", Loadtower3, Savetower3)                     \
  X(int, mage, 0, "mage", Loadmage, Savemage)                             \
  X(int, guard, 0, "guard", LoadGuard, SaveGuard)                         \
  X(int, house, 0, "house", Loadhouse, Savehouse)                         \
  X(int, currentXP, 0, "currentXP", LoadcurrentXP, SavecurrenXp)          \
  X(int, Xprequired, 100, "Xprequired", LoadXprequired, SaveXprequired)   \
  X(int, zone, 0, "zone", LoadZone, SaveZone)                             \
  X(int, woodworker, -1, "woodworker", LoadWoodWorker, SaveWoodWorker)    \
  X(int, playerhp, 50, "playerhp", LoadplHP, SaveplHP)                    \
  X(float, playerdmg, 1.0f, "playerdmg", LoadplDMG, SaveplDMG)            \
  X(int, swordupg, 0, "swordupg", Loadswordupg, Saveswordupg)             \
  X(int, axeupg, 0, "axeupg", Loadaxeupg, Saveaxeupg)                     \
  X(int, armorupg, 0, "armorupg", Loadarmorupg, Savearmorupg)             \
  X(int, shieldupg, 0, "shieldupg", Loadshieldupg, Saveshieldupg)         \
  X(int, bowupg, 0, "bowupg", Loadbowupg, Savebowupg)                     \
  X(int, plup, 0, "plup", Loadplup, Saveplup)                             \
  X(int, guardnum, 0, "guardnum", Loadguardnum, Saveguardnum)             \
  X(int, guardlvl, 1, "guardlvl", Loadguardlvl, Saveguardlvl)             \
  X(int, infantrynum, 0, "infantrynum", Loadinfantrynum, Saveinfantrynum) \
  X(int, infantrylvl, 1, "infantrylvl", Loadinfantrylvl, Saveinfantrylvl) \
  X(int, archernum, 0, "archernum", Loadarchernum, Savearchernum)         \
  X(int, archerlvl, 1, "archerlvl", Loadarcherlvl, Savearcherlvl)         \
  X(int, cavalrynum, 0, "cavalrynum", Loadcavalrynum, Savecavalrynum)     \
  X(int, cavalrylvl, 1, "cavalrylvl", Loadcavalrylvl, Savecavalrylvl)

class LevelLoader {
 public:
  // Bound to the store of the run constructing the enclosing component; to none elsewhere.
  LevelLoader();
  explicit LevelLoader(ch::PreferenceStore& store) : store_(&store) {}
  // The store this record reads and writes; nullptr when it is bound to none.
  ch::PreferenceStore* store() const { return store_; }

#define LEVELLOADER_DECLARE(type, field, def, key, load, save) \
  type field = def;                                            \
  void load();                                                 \
  void save();
  LEVELLOADER_FIELDS(LEVELLOADER_DECLARE)
#undef LEVELLOADER_DECLARE

  // What the rows above describe, for the runner's progress listing and for tests.
  struct FieldRow {
    std::string_view field;
    std::string_view key;
    bool isReal;
    void (LevelLoader::*load)();
    void (LevelLoader::*save)();
    int LevelLoader::*intField;     // null for the real field
    float LevelLoader::*realField;  // null for the integer fields
    float defaultValue;
  };
  static const std::vector<FieldRow>& table();

  // Keys beyond the rows above, named by their owner (what is still to pay at each unlock
  // pad): the saved integer, or `fallback` when the store has none.
  int LoadInt(std::string_view key, int fallback);
  void SaveInt(std::string_view key, int value);

 private:
  ch::PreferenceStore& boundStore(std::string_view key) const;
  ch::PreferenceStore* store_ = nullptr;
};
