#pragma once
// Saved values as text, the one way `crownhold set` and the developer windows read and show
// them: an integer key takes a whole number within 32 bits, the real key a finite number
// within single precision; a real shows with the fewest digits that read back as itself.
#include <optional>
#include <string>

#include "platform/prefs/preference_store.h"

namespace ch {

// The value of `text` for `key` (a real key when `isReal`); nullopt with the reason in
// `error` ("'coin' holds an integer; 'x' is not a whole number") when it cannot be kept.
std::optional<PreferenceStore::Value> parseSavedValue(const std::string& key, bool isReal, const std::string& text,
                                                      std::string& error);
// Writes a parsed value into the store as the store's own setter does.
void storeSavedValue(PreferenceStore& store, const std::string& key, const PreferenceStore::Value& value);
// 1.2 as "1.2", the sum of two 0.2 steps as the 1.4000001 it really is.
std::string savedRealText(float v);
std::string savedValueText(const PreferenceStore::Value& value);

}  // namespace ch
