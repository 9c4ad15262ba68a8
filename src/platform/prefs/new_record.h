#pragma once
// Starting over without losing the player's settings: keys that begin with "settings." are
// the player's choices (volumes, mute, overlays), not the kingdom's progress, and a new game
// keeps them.
#include <string_view>

namespace ch {

class PreferenceStore;

inline constexpr std::string_view kSettingsPrefix = "settings.";

// PreferenceStore::startNewRecord(), then the settings keys put back (and written).  False,
// with nothing changed, when the store cannot start a new record.
bool startNewRecordKeepingSettings(PreferenceStore& store);

}  // namespace ch
