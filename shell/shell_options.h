// The shell's three settings, kept under the local machine's key: the hot key, whether the
// options window stays hidden at start, and whether a long press shows the menu.
#pragma once

#include "platform/types.h"
#include "settings/web_addresses.h"

namespace verbalyn {

// The local machine's key, which holds the maker's web addresses too.
inline constexpr const char16_t* kShellKeyPath = kMachineKeyPath;

struct ShellOptions {
  WORD hotKey = 13;
  bool hideOnStart = false;
  bool showMenu = true;
};

// The process's shell settings.
ShellOptions& Shell();
// Reads the stored settings over the current ones; a missing key keeps them all, and a stored
// hot key of 0 becomes Volume Up (117).
void LoadShellOptions();
// Writes all three; false when the key cannot be created or a value cannot be written.
[[nodiscard]] bool SaveShellOptions();

} // namespace verbalyn
