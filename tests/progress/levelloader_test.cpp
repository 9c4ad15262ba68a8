/*
 * Checks the saved-game record against a table that lists each field's name, type, default, key,
 * loader and saver. The tests walk that table through member pointers, so one loop covers all
 * fields for defaults, declaration order, loading, saving and missing keys. Loaders and savers run
 * one at a time against an in-memory store, which shows a stray read or write at once. The last
 * tests send a real value through a file on disk and pin which store a record is bound to, or that
 * it has none.
 */
#include "progress/levelloader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <variant>

#include "platform/core/fields.h"
#include "platform/prefs/preference_store.h"
#include "support/scenario.h"

using ch::PreferenceStore;

namespace {

// The saved values of a new game, written out here on their own so that the record is
// checked against them rather than against itself.
struct Row {
  const char* field;
  bool isReal;
  // Kept as float for both types. The whole-number defaults are small enough to be exact, so the
  // tests can compare with ==.
  float def;
  const char* key;
  void (LevelLoader::*load)();
  void (LevelLoader::*save)();
  // Just one of these two is set, as isReal says. The helpers below trust that flag, so a row with
  // the wrong one would go through a null member pointer.
  int LevelLoader::*intField;
  float LevelLoader::*realField;
};

// Takes the loader before the saver. It always fills intField and leaves realField null, which is
// why playerdmg is spelled out in the table.
#define INT_ROW(f, d, k, l, s) \
  Row { #f, false, d, k, &LevelLoader::l, &LevelLoader::s, &LevelLoader::f, nullptr }

// The order counts: one test compares the addresses of neighbouring rows and another compares with
// LevelLoader::table() index by index. A new field goes into the same place in all three.
const Row kRows[] = {
    INT_ROW(xplevel, 1, "xplevel", Loadxplevel, Savexplevel),
    INT_ROW(coin, 25, "coin", LoadCoin, SaveCoin),
    INT_ROW(chest, 0, "chest", Loadchest, Savechest),
    INT_ROW(horse, 0, "horse", LoadHorse, SaveHorse),
    INT_ROW(wood, 10, "wood", LoadWood, SaveWood),
    INT_ROW(rock, 10, "rock", LoadRock, SaveRock),
    INT_ROW(fish, 0, "fish", Loadfish, Savefish),
    INT_ROW(tut, 0, "tut", LoadTut, SaveTut),
    INT_ROW(storyboard, 0, "storyboard", LoadStory, SaveStory),
    INT_ROW(throneplace, 0, "throneplace", LoadThrone, SaveThrone),
    INT_ROW(barrack, 0, "barrack", LoadBarrack, SaveBarrack),
    INT_ROW(woodhouse, 0, "woodhouse", Loadwoodhouse, Savewoodhouse),
    INT_ROW(smithhouse, 0, "smithhouse", Loadsmithhouse, Savesmithhouse),
    INT_ROW(fishhouse, 0, "fishhouse", Loadfishhouse, Savefishhouse),
    INT_ROW(mine, 0, "mine", Loadmine, Savemine),
    INT_ROW(factory, 0, "factory", Loadfactory, Savefactory),
    INT_ROW(outpost, 0, "outpost", Loadoutpost, Saveoutpost),
    INT_ROW(catapult, 0, "catapult", Loadcatapult, Savecatapult),
    INT_ROW(ballista, 0, "ballista", Loadballista, Saveballista),
    INT_ROW(mageplace, 0, "mageplace", Loadmageplace, Savemageplace),
    INT_ROW(tower1, 0, "tower1", Loadtower1, Savetower1),
    INT_ROW(tower2, 0, "tower2", Loadtower2, Savetower2),
    INT_ROW(tower3, 0, "tower3", Loadtower3, Savetower3),
    INT_ROW(mage, 0, "mage", Loadmage, Savemage),
    INT_ROW(guard, 0, "guard", LoadGuard, SaveGuard),
    INT_ROW(house, 0, "house", Loadhouse, Savehouse),
    INT_ROW(currentXP, 0, "currentXP", LoadcurrentXP, SavecurrenXp),
    INT_ROW(Xprequired, 100, "Xprequired", LoadXprequired, SaveXprequired),
    INT_ROW(zone, 0, "zone", LoadZone, SaveZone),
    INT_ROW(woodworker, -1, "woodworker", LoadWoodWorker, SaveWoodWorker),
    INT_ROW(playerhp, 50, "playerhp", LoadplHP, SaveplHP),
    Row{"playerdmg", true, 1.0f, "playerdmg", &LevelLoader::LoadplDMG, &LevelLoader::SaveplDMG, nullptr, &LevelLoader::playerdmg},
    INT_ROW(swordupg, 0, "swordupg", Loadswordupg, Saveswordupg),
    INT_ROW(axeupg, 0, "axeupg", Loadaxeupg, Saveaxeupg),
    INT_ROW(armorupg, 0, "armorupg", Loadarmorupg, Savearmorupg),
    INT_ROW(shieldupg, 0, "shieldupg", Loadshieldupg, Saveshieldupg),
    INT_ROW(bowupg, 0, "bowupg", Loadbowupg, Savebowupg),
    INT_ROW(plup, 0, "plup", Loadplup, Saveplup),
    INT_ROW(guardnum, 0, "guardnum", Loadguardnum, Saveguardnum),
    INT_ROW(guardlvl, 1, "guardlvl", Loadguardlvl, Saveguardlvl),
    INT_ROW(infantrynum, 0, "infantrynum", Loadinfantrynum, Saveinfantrynum),
    INT_ROW(infantrylvl, 1, "infantrylvl", Loadinfantrylvl, Saveinfantrylvl),
    INT_ROW(archernum, 0, "archernum", Loadarchernum, Savearchernum),
    INT_ROW(archerlvl, 1, "archerlvl", Loadarcherlvl, Savearcherlvl),
    INT_ROW(cavalrynum, 0, "cavalrynum", Loadcavalrynum, Savecavalrynum),
    INT_ROW(cavalrylvl, 1, "cavalrylvl", Loadcavalrylvl, Savecavalrylvl),
};
#undef INT_ROW

constexpr std::size_t kRowCount = sizeof kRows / sizeof kRows[0];
// Adding or removing a row stops the build here until the count is changed on purpose.
static_assert(kRowCount == 46);
// 46 four-byte fields and the store the record is bound to, nothing else.
constexpr std::size_t kFieldBytes = (kRowCount * sizeof(int) + alignof(void*) - 1) / alignof(void*) * alignof(void*);
// With eight-byte pointers the fields take 46 * 4 = 184 bytes, already a multiple of 8, so the
// record must be 192 bytes. A field added to the record without a row here changes that size once
// it no longer fits in padding.
static_assert(sizeof(float) == sizeof(int) && sizeof(LevelLoader) == kFieldBytes + sizeof(void*));

// Widens ints to float so that one comparison serves both types. That is exact up to 2^24, far
// above the values used here.
float fieldOf(const LevelLoader& r, const Row& row) {
  return row.isReal ? r.*row.realField : static_cast<float>(r.*row.intField);
}
// The cast cuts toward zero, so callers pass whole numbers for int rows.
void setField(LevelLoader& r, const Row& row, float v) {
  if (row.isReal) r.*row.realField = v;
  else r.*row.intField = static_cast<int>(v);
}
// Untyped, so that playerdmg, a float, can be ordered against its int neighbours.
const void* addressOf(const LevelLoader& r, const Row& row) {
  return row.isReal ? static_cast<const void*>(&(r.*row.realField)) : static_cast<const void*>(&(r.*row.intField));
}

class LevelLoaderTest : public ::testing::Test {
 protected:
  PreferenceStore store_;  // in memory; each test starts empty
};

TEST_F(LevelLoaderTest, NewRecordHoldsTheDefaultsAndLeavesTheStoreAlone) {
  LevelLoader r(store_);
  for (const Row& row : kRows) EXPECT_EQ(fieldOf(r, row), row.def) << row.field;
  // A constructor that wrote the defaults back would make keys appear in a game that was never
  // saved.
  EXPECT_TRUE(store_.entries().empty());
}

TEST_F(LevelLoaderTest, FieldsAreDeclaredInTableOrder) {
  LevelLoader r(store_);
  // Neighbours are enough: if each field lies before the next, the whole order holds.
  for (std::size_t i = 1; i < kRowCount; ++i) EXPECT_LT(addressOf(r, kRows[i - 1]), addressOf(r, kRows[i])) << kRows[i].field;
}

TEST_F(LevelLoaderTest, DescribedTableMatches) {
  const auto& table = LevelLoader::table();
  // Must be fatal, since the loop indexes the described table up to kRowCount.
  ASSERT_EQ(table.size(), kRowCount);
  for (std::size_t i = 0; i < kRowCount; ++i) {
    const Row& row = kRows[i];
    const auto& got = table[i];
    SCOPED_TRACE(row.field);
    EXPECT_EQ(got.field, row.field);
    EXPECT_EQ(got.key, row.key);
    EXPECT_EQ(got.isReal, row.isReal);
    EXPECT_EQ(got.defaultValue, row.def);
    EXPECT_TRUE(got.load == row.load);
    EXPECT_TRUE(got.save == row.save);
    // Checking both pointers also proves that the unused one is null in the described table.
    EXPECT_TRUE(got.intField == row.intField);
    EXPECT_TRUE(got.realField == row.realField);
  }
}

// Each loader reads exactly its own key, with its own type, into exactly its own field.
TEST_F(LevelLoaderTest, LoaderReadsItsKeyIntoItsField) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.field);
    // A fresh store holds this one key only, so a loader that asks for another key finds nothing
    // and its field keeps the default.
    PreferenceStore store;
    // Neither value is a default, so a loader that does nothing is caught. 2.75 would come back as
    // 2 if it passed through an int.
    const float stored = row.isReal ? 2.75f : 777.f;
    if (row.isReal) store.setFloat(row.key, stored);
    else store.setInt(row.key, static_cast<int>(stored));
    LevelLoader r(store);
    (r.*row.load)();
    // Rows are told apart by address: the one under test must hold the stored value and the rest
    // their defaults.
    for (const Row& other : kRows) EXPECT_EQ(fieldOf(r, other), &other == &row ? stored : other.def) << other.field;
  }
}

// Zero is a stored value, not a missing one. The rows with another default prove it: a loader that
// took 0 for missing would leave coin at 25.
TEST_F(LevelLoaderTest, StoredZeroLoadsAsZero) {
  for (const Row& row : kRows) {
    if (row.isReal) store_.setFloat(row.key, 0.f);
    else store_.setInt(row.key, 0);
  }
  LevelLoader r(store_);
  for (const Row& row : kRows) {
    (r.*row.load)();
    EXPECT_EQ(fieldOf(r, row), 0.f) << row.field;
  }
}

TEST_F(LevelLoaderTest, LoaderLeavesTheFieldWhenTheKeyIsMissing) {
  // Keeps the store from being empty, so the test is about the missing key itself.
  store_.setInt("unrelated", 5);
  LevelLoader r(store_);
  // 321 is nobody's default, so falling back to the default, such as 25 for coin, is told apart
  // from leaving the field alone.
  for (const Row& row : kRows) setField(r, row, 321.f);
  for (const Row& row : kRows) {
    (r.*row.load)();
    EXPECT_EQ(fieldOf(r, row), 321.f) << row.field;
  }
}

// A saver writes its field under its key with its type, replacing what was there, and
// writes nothing else.
TEST_F(LevelLoaderTest, SaverReplacesTheStoredValue) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.field);
    PreferenceStore store;
    // Held first with the other type and another value.
    if (row.isReal) store.setInt(row.key, 9);
    else store.setFloat(row.key, 9.5f);
    LevelLoader r(store);
    // 0.25 would be lost in an int, and -3 shows that a negative number is stored as it is.
    setField(r, row, row.isReal ? 0.25f : -3.f);
    (r.*row.save)();
    auto entries = store.entries();
    // One entry means that the value of the other type was replaced, not kept beside the new one.
    // Fatal, because entries[0] is read next.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, row.key);
    if (row.isReal) {
      ASSERT_TRUE(std::holds_alternative<float>(entries[0].second));
      EXPECT_EQ(std::get<float>(entries[0].second), 0.25f);
    } else {
      ASSERT_TRUE(std::holds_alternative<int>(entries[0].second));
      EXPECT_EQ(std::get<int>(entries[0].second), -3);
    }
  }
}

TEST_F(LevelLoaderTest, PlayerDamageRoundTripsAsARealThroughTheFile) {
  std::string dir = (std::filesystem::temp_directory_path() / "crownhold-levelloader-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so dir must be a writable string and holds the
  // real path from here on.
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  {
    // The braces end this store before the next one opens the same directory, so the value has to
    // come from the file.
    PreferenceStore saved(dir);
    LevelLoader r(saved);
    r.playerdmg = 1.2f;
    r.SaveplDMG();
  }
  {
    PreferenceStore loaded(dir);
    LevelLoader r(loaded);
    r.LoadplDMG();
    // 1.2 has no exact binary form, so plain equality shows that the file brings back the very
    // same float.
    EXPECT_EQ(r.playerdmg, 1.2f);
    EXPECT_TRUE(std::holds_alternative<float>(loaded.entries().at(0).second));
  }
  std::filesystem::remove_all(dir);
}

// A record that is a member of a component binds to the store of the run whose scene made
// the component; a record made outside any scene has no store and says so when used.
class RecordHolder : public ch::Component {
  CH_COMPONENT(RecordHolder)
 public:
  // No store is passed, so the binding can come only from the creation of the component.
  LevelLoader levelLoader;
};
CH_REGISTER_COMPONENT(RecordHolder) {}

TEST(LevelLoaderBinding, AComponentsRecordUsesItsScenesStore) {
  // Both runs exist before the first holder is made, so a record that simply took the newest store
  // would give inA the one of b.
  ch::test::Scenario a, b;
  auto* inA = a.scene().createObject("Holder")->addComponent<RecordHolder>();
  auto* inB = b.scene().createObject("Holder")->addComponent<RecordHolder>();
  EXPECT_EQ(inA->levelLoader.store(), &a.store());
  EXPECT_EQ(inB->levelLoader.store(), &b.store());
  inA->levelLoader.coin = 400;
  inA->levelLoader.SaveCoin();
  EXPECT_EQ(a.store().getInt("coin", -1), 400);
  EXPECT_FALSE(b.store().hasKey("coin"));
  // A copy keeps its store.
  LevelLoader copy = inB->levelLoader;
  EXPECT_EQ(copy.store(), &b.store());
}

TEST(LevelLoaderBinding, ARecordWithoutAStoreRefusesToLoadOrSave) {
  // Making a record without a store is allowed; only using it is refused.
  LevelLoader loose;
  EXPECT_EQ(loose.store(), nullptr);
  try {
    loose.LoadCoin();
    // Reached only if nothing was thrown. FAIL leaves the test.
    FAIL() << "loaded without a store";
  } catch (const std::logic_error& e) {
    // The message must name the key and the constructor that takes a store, so that the reader can
    // find the cause.
    EXPECT_NE(std::string(e.what()).find("'coin'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("LevelLoader(store)"), std::string::npos) << e.what();
  }
  // The load above was of an int; this covers the other direction and the other type.
  EXPECT_THROW(loose.SaveplDMG(), std::logic_error);
}

}  // namespace
