// The shell's registry key.
#include "shell/registry_key.h"

namespace verbalyn {

// Keeps at most one key open under a fixed root. Open sets key_, the reads and writes work on it,
// and a null key_ makes them give up early.
bool RegistryKey::Open(LPCWSTR subKey, Access access) {
  if (!root_)
    return false;
  Close();
  // Set after Close, which puts readOnly_ back to true when it closes a key.
  readOnly_ = access == Access::ReadOnly;
  LONG result;
  if (readOnly_)
    result = RegOpenKeyExW(root_, subKey, 0, KEY_READ, &key_);
  else
    result = RegCreateKeyExW(root_, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             &key_, nullptr);
  if (result != ERROR_SUCCESS)
    key_ = nullptr;
  return result == ERROR_SUCCESS;
}

DWORD RegistryKey::ReadDword(LPCWSTR name, DWORD fallback) {
  if (!key_)
    return fallback;
  DWORD value = fallback;
  DWORD size = sizeof value;
  // size goes in as 4, so longer data fails with ERROR_MORE_DATA and gives the fallback.
  if (RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
    return fallback;
  return value;
}

bool RegistryKey::WriteDword(LPCWSTR name, DWORD value) {
  if (!key_ || readOnly_)
    return false;
  return RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

void RegistryKey::Close() {
  if (!key_)
    return;
  readOnly_ = true;
  RegCloseKey(key_);
  key_ = nullptr;
}

} // namespace verbalyn
