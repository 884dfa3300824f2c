// One language of the catalogue: its name, its registry subkey and its two dictionary files.
#pragma once

#include "platform/registry_api.h"
#include "platform/types.h"

namespace verbalyn {

inline constexpr int kPathCapacity = 260;        // units, terminator included
inline constexpr int kLanguageNameCapacity = 30; // units, terminator included

struct LanguageEntry {
  WCHAR displayName[kLanguageNameCapacity] = {};
  WCHAR keyName[kLanguageNameCapacity] = {};
  WCHAR mainDictionaryPath[kPathCapacity] = {};
  WCHAR userDictionaryPath[kPathCapacity] = {};

  // Fills the entry from the subkey `subKeyName` of the open `Languages` key. A display name or
  // path that is missing, empty or too long for its field gives its default (the key name, the
  // default dictionaries). A subkey that cannot be opened, or whose name does not fit `keyName`,
  // leaves `displayName` empty: the caller drops the entry.
  void Read(HKEY languagesKey, LPCWSTR subKeyName);
  // Writes the display name as the subkey's default value, then both paths; false only when the
  // subkey cannot be opened or made.
  [[nodiscard]] bool Write(HKEY languagesKey) const;
};

} // namespace verbalyn
