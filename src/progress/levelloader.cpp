/*
 * Expands one list of saved values into a loader and a saver for each, and into a table describing
 * them. Store access goes through boundStore(), which throws when the record has no store, and
 * then through the loadField and saveField overloads, where the field's type picks the int or the
 * float call. The two integer functions use the same path for keys outside the list.
 */
#include "progress/levelloader.h"

#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/runtime.h"
#include "platform/prefs/preference_store.h"

namespace {

// The store's fallback is the field itself, so a missing key leaves the field unchanged.
void loadField(ch::PreferenceStore& store, std::string_view key, int& field) { field = store.getInt(key, field); }
void loadField(ch::PreferenceStore& store, std::string_view key, float& field) { field = store.getFloat(key, field); }
void saveField(ch::PreferenceStore& store, std::string_view key, int field) { store.setInt(key, field); }
void saveField(ch::PreferenceStore& store, std::string_view key, float field) { store.setFloat(key, field); }

// Each table row fills the member pointer of its own type and leaves the other null.
int LevelLoader::*intMember(int LevelLoader::*p) { return p; }
// Overload choice gives null for the wrong type, so one row macro compiles for int and float
// fields alike.
int LevelLoader::*intMember(float LevelLoader::*) { return nullptr; }
float LevelLoader::*realMember(float LevelLoader::*p) { return p; }
float LevelLoader::*realMember(int LevelLoader::*) { return nullptr; }

}  // namespace

LevelLoader::LevelLoader() {
  // The runtime is null when no component is being constructed, and store_ then stays null.
  if (ch::Runtime* run = ch::ComponentConstruction::runtime()) store_ = &run->service<ch::PreferenceStore>();
}

ch::PreferenceStore& LevelLoader::boundStore(std::string_view key) const {
  if (!store_)
    throw std::logic_error("progress record used for '" + std::string(key) +
                           "' is bound to no preference store: a record outside a component is made as LevelLoader(store)");
  return *store_;
}

#define LEVELLOADER_DEFINE(type, field, def, key, load, save)          \
  void LevelLoader::load() { loadField(boundStore(key), key, field); } \
  void LevelLoader::save() { saveField(boundStore(key), key, field); }
LEVELLOADER_FIELDS(LEVELLOADER_DEFINE)
#undef LEVELLOADER_DEFINE

int LevelLoader::LoadInt(std::string_view key, int fallback) {
  // The by-value parameter serves as the field: it is handed to the store as its own fallback and
  // comes back unchanged when the key is missing.
  loadField(boundStore(key), key, fallback);
  return fallback;
}

void LevelLoader::SaveInt(std::string_view key, int value) { saveField(boundStore(key), key, value); }

const std::vector<LevelLoader::FieldRow>& LevelLoader::table() {
#define LEVELLOADER_ROW(type, field, def, key, load, save) \
  FieldRow{#field,                                         \
           key,                                            \
           std::is_same_v<type, float>,                    \
           &LevelLoader::load,                             \
           &LevelLoader::save,                             \
           intMember(&LevelLoader::field),                 \
           realMember(&LevelLoader::field),                \
           static_cast<float>(def)},
  // Built on the first call and kept, so the returned reference stays valid; the string views
  // point at literals.
  static const std::vector<FieldRow> rows = {LEVELLOADER_FIELDS(LEVELLOADER_ROW)};
#undef LEVELLOADER_ROW
  return rows;
}
