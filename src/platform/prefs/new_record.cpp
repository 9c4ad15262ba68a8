/*
 * Copies the settings entries out before startNewRecord() empties the store, then sets them again
 * with their original int or float type.
 */
#include "platform/prefs/new_record.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs/preference_store.h"

namespace ch {

bool startNewRecordKeepingSettings(PreferenceStore& store) {
  std::vector<std::pair<std::string, PreferenceStore::Value>> kept;
  for (auto& [key, value] : store.entries())
    if (std::string_view(key).substr(0, kSettingsPrefix.size()) == kSettingsPrefix) kept.emplace_back(key, value);
  if (!store.startNewRecord()) return false;
  for (auto& [key, value] : kept) {
    if (std::holds_alternative<int>(value)) store.setInt(key, std::get<int>(value));
    else store.setFloat(key, std::get<float>(value));
  }
  // A failed flush still returns true: the settings stay in memory, marked unsaved for a later
  // write.
  if (!kept.empty()) store.flush();
  return true;
}

}  // namespace ch
