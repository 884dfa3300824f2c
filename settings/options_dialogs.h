// The spelling options dialog (the checking options and the current language) and the language
// dictionaries dialog it leads to (the two dictionary paths and the user dictionary editor).
#pragma once

#include "platform/types.h"
#include "settings/spell_settings.h"

namespace verbalyn {

// Runs dialog 176 on `settings`. "Done" applies the check boxes and makes the listed language
// current (written to the registry at once when it changed); "Cancel" drops the check boxes but
// keeps a language chosen through "Language". True when it ended with "Done"; false after
// "Cancel" or when the dialog could not be made.
bool ShowOptionsDialog(SpellSettings& settings, HWND owner);

// Runs dialog 175 on the current language of `settings`. "Done" stores both typed paths first,
// then stays open with a message until the main path names a valid main dictionary; the user
// path may be empty. True when it ended with "Done".
bool ShowLanguageDictionariesDialog(SpellSettings& settings, HWND owner);

} // namespace verbalyn
