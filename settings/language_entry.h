// One language of the catalogue: its name, its registry subkey and its two dictionary files.
#pragma once

#include <string>

#include "platform/registry_api.h"
#include "platform/types.h"

namespace verbalyn {

inline constexpr int kPathCapacity = 260;        // units, terminator included
inline constexpr int kLanguageNameCapacity = 30; // units, terminator included

// Why a language's subkey gives no entry of the catalogue.
enum class EntryFault {
  None,
  KeyNameTooLong, // the subkey's name does not fit `keyName`
  KeyNotOpened,
  MainDictionaryMissing, // missing or empty
  MainDictionaryTooLong,
  MainDictionaryUnreadable, // not a text
  UserDictionaryTooLong,
  UserDictionaryUnreadable,
};
// The fault in words, for the command line: "its MainDictionary is longer than 259 units".
const char* DescribeEntryFault(EntryFault fault);

// A subkey left out of the catalogue, and why.
struct DroppedLanguage {
  std::u16string keyName;
  EntryFault fault = EntryFault::None;
};

struct LanguageEntry {
  WCHAR displayName[kLanguageNameCapacity] = {};
  WCHAR keyName[kLanguageNameCapacity] = {};
  WCHAR mainDictionaryPath[kPathCapacity] = {};
  WCHAR userDictionaryPath[kPathCapacity] = {};

  // Fills the entry from the subkey `subKeyName` of the open `Languages` key. A display name
  // that is missing, empty or too long gives the key name. A dictionary path is never another
  // language's: one that is too long or not a text leaves the entry out, and so does a missing
  // or empty main dictionary, except in the English entry (by key or display name), for which
  // the default dictionaries (English's) stand in for missing paths. Another language without a
  // user dictionary path has none. On any fault `displayName` is left empty, and the caller drops the entry.
  [[nodiscard]] EntryFault Read(HKEY languagesKey, LPCWSTR subKeyName);
  // Writes the display name as the subkey's default value, then both paths. Refused (false,
  // nothing written) for an entry that would not read back as itself: a field without its
  // terminator, an empty key name or main dictionary path. False too when the subkey cannot be
  // opened or made, or a path was not written.
  [[nodiscard]] bool Write(HKEY languagesKey) const;
};

} // namespace verbalyn
