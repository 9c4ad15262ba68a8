#include "progress/levelloader.h"

#include <type_traits>

#include "platform/prefs/preference_store.h"

namespace {

// The store's fallback is the field itself, so a missing key leaves the field unchanged.
void loadField(std::string_view key, int& field) { field = ch::PreferenceStore::current().getInt(key, field); }
void loadField(std::string_view key, float& field) { field = ch::PreferenceStore::current().getFloat(key, field); }
void saveField(std::string_view key, int field) { ch::PreferenceStore::current().setInt(key, field); }
void saveField(std::string_view key, float field) { ch::PreferenceStore::current().setFloat(key, field); }

// Each table row fills the member pointer of its own type and leaves the other null.
int LevelLoader::*intMember(int LevelLoader::*p) { return p; }
int LevelLoader::*intMember(float LevelLoader::*) { return nullptr; }
float LevelLoader::*realMember(float LevelLoader::*p) { return p; }
float LevelLoader::*realMember(int LevelLoader::*) { return nullptr; }

}  // namespace

#define LEVELLOADER_DEFINE(type, field, def, key, load, save) \
  void LevelLoader::load() { loadField(key, field); }         \
  void LevelLoader::save() { saveField(key, field); }
LEVELLOADER_FIELDS(LEVELLOADER_DEFINE)
#undef LEVELLOADER_DEFINE

int LevelLoader::LoadInt(std::string_view key, int fallback) {
  loadField(key, fallback);
  return fallback;
}

void LevelLoader::SaveInt(std::string_view key, int value) { saveField(key, value); }

const std::vector<LevelLoader::FieldRow>& LevelLoader::table() {
#define LEVELLOADER_ROW(type, field, def, key, load, save)                                     \
  FieldRow{#field, key, std::is_same_v<type, float>, &LevelLoader::load, &LevelLoader::save, \
           intMember(&LevelLoader::field), realMember(&LevelLoader::field), static_cast<float>(def)},
  static const std::vector<FieldRow> rows = {LEVELLOADER_FIELDS(LEVELLOADER_ROW)};
#undef LEVELLOADER_ROW
  return rows;
}
