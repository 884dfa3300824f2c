// Reading and writing the shell's settings.
#include "shell/shell_options.h"

#include "shell/registry_key.h"

namespace verbalyn {

// Moves the settings between the registry and one process-wide object, made on the first call of
// Shell; loading fills it and saving reads it.
ShellOptions& Shell() {
  static ShellOptions options;
  return options;
}

void LoadShellOptions() {
  RegistryKey key(HKEY_LOCAL_MACHINE);
  if (!key.Open(kShellKeyPath, RegistryKey::Access::ReadOnly))
    return;
  ShellOptions& options = Shell();
  // Only the low 16 bits count: a stored 0x10000 becomes 0 here and then 117 below.
  options.hotKey = static_cast<WORD>(key.ReadDword(u"HotKey", options.hotKey) & 0xFFFF);
  if (options.hotKey == 0)
    options.hotKey = 117;
  options.hideOnStart = key.ReadDword(u"HideOnStart", 1) != 0;
  options.showMenu = key.ReadDword(u"ShowMenu", 1) != 0;
  key.Close();
}

bool SaveShellOptions() {
  RegistryKey key(HKEY_LOCAL_MACHINE);
  if (!key.Open(kShellKeyPath, RegistryKey::Access::ReadWrite))
    return false;
  const ShellOptions& options = Shell();
  bool written = key.WriteDword(u"HotKey", options.hotKey);
  // The write stands before && so that it is tried even when an earlier one failed.
  written = key.WriteDword(u"HideOnStart", options.hideOnStart ? 1 : 0) && written;
  written = key.WriteDword(u"ShowMenu", options.showMenu ? 1 : 0) && written;
  key.Close();
  return written;
}

} // namespace verbalyn
