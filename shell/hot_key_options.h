// The hot key options dialog (1024), the program's own window: the hot key, the start-up
// shortcut, whether the window opens at start and whether a long press shows the menu.
#pragma once

#include "platform/types.h"

namespace verbalyn {

struct HotKeyOptions {
  HWND owner = nullptr;
  WORD hotKey = 117;
  bool hideOnStart = false;
  bool showMenu = true;
};

// Runs dialog 1024 over `options`, which change only when the person confirms; true then. The
// start-up shortcut follows its check box at once on confirming.
bool ShowHotKeyOptions(HotKeyOptions& options, HWND owner);

// Whether the start-up folder holds the program's shortcut; false when the folder is unknown.
bool StartupShortcutExists(HWND owner);
// Makes the shortcut's existence match `present`: true when it already does or the file was made
// or deleted; false when the start-up folder is unknown or the change failed.
[[nodiscard]] bool SetStartupShortcut(HWND owner, bool present);
// The shell folder's path into `path` (260 units); false, and maybe an empty path, when the shell
// cannot give it.
[[nodiscard]] bool GetShellFolderPath(HWND owner, int folder, LPWSTR path);

} // namespace verbalyn
