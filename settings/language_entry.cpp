// Reading and writing one language of the catalogue.
#include "settings/language_entry.h"

#include <algorithm>
#include <string_view>

#include "platform/dialog_api.h"
#include "settings/registry_values.h"
#include "settings/spell_settings.h"

namespace verbalyn {

namespace {

struct PathValue {
  LPCWSTR name;
  const WCHAR* fallback; // for the English entry's missing path
  EntryFault missing;    // None: a missing path is no file
  EntryFault tooLong;
  EntryFault unreadable;
};

// Reads one dictionary path into `field`; None when it holds the path to use.
EntryFault ReadPath(HKEY key, const PathValue& value, bool englishEntry, WCHAR (&field)[kPathCapacity]) {
  switch (ReadTextValue(key, value.name, field, kPathCapacity)) {
  case TextRead::Read:
    return EntryFault::None;
  case TextRead::Empty:
  case TextRead::Missing:
    // The default fits: it is a field of the same capacity.
    if (englishEntry && CopyWhole(field, kPathCapacity, value.fallback))
      return EntryFault::None;
    if (value.missing == EntryFault::None)
      field[0] = 0;
    return value.missing;
  case TextRead::TooLong:
    return value.tooLong;
  case TextRead::Unreadable:
    break;
  }
  return value.unreadable;
}

template <std::size_t N> bool Terminated(const WCHAR (&field)[N]) {
  return std::find(field, field + N, WCHAR{0}) != field + N;
}

} // namespace

const char* DescribeEntryFault(EntryFault fault) {
  switch (fault) {
  case EntryFault::None:
    return "it is sound";
  case EntryFault::KeyNameTooLong:
    return "its key name is longer than 29 units";
  case EntryFault::KeyNotOpened:
    return "its key cannot be opened";
  case EntryFault::MainDictionaryMissing:
    return "it names no MainDictionary";
  case EntryFault::MainDictionaryTooLong:
    return "its MainDictionary is longer than 259 units";
  case EntryFault::MainDictionaryUnreadable:
    return "its MainDictionary is not a text";
  case EntryFault::UserDictionaryTooLong:
    return "its UserDictionary is longer than 259 units";
  case EntryFault::UserDictionaryUnreadable:
    return "its UserDictionary is not a text";
  }
  return "it cannot be read";
}

EntryFault LanguageEntry::Read(HKEY languagesKey, LPCWSTR subKeyName) {
  displayName[0] = 0;
  // A name that does not fit is not cut: a cut name would be another key.
  if (!CopyWhole(keyName, kLanguageNameCapacity, subKeyName)) {
    keyName[0] = 0;
    return EntryFault::KeyNameTooLong;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExW(languagesKey, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return EntryFault::KeyNotOpened;
  // The key name fits: it is a field of the same capacity.
  if (!ReadStringValue(key, nullptr, displayName, kLanguageNameCapacity))
    static_cast<void>(CopyWhole(displayName, kLanguageNameCapacity, keyName));
  const bool englishEntry =
      _wcsicmp(keyName, kDefaultLanguage) == 0 || _wcsicmp(displayName, kDefaultLanguage) == 0;
  EntryFault fault = ReadPath(key,
                              {u"MainDictionary", DefaultMainDictionary, EntryFault::MainDictionaryMissing,
                               EntryFault::MainDictionaryTooLong, EntryFault::MainDictionaryUnreadable},
                              englishEntry, mainDictionaryPath);
  if (fault == EntryFault::None)
    fault = ReadPath(key,
                     {u"UserDictionary", DefaultUserDictionary, EntryFault::None,
                      EntryFault::UserDictionaryTooLong, EntryFault::UserDictionaryUnreadable},
                     englishEntry, userDictionaryPath);
  if (fault != EntryFault::None)
    displayName[0] = 0;
  RegCloseKey(key);
  return fault;
}

bool LanguageEntry::Write(HKEY languagesKey) const {
  // A field cut short, or a main path that would read back as another one, is not stored.
  if (!Terminated(displayName) || !Terminated(keyName) || !Terminated(mainDictionaryPath) ||
      !Terminated(userDictionaryPath) || keyName[0] == 0 || mainDictionaryPath[0] == 0)
    return false;
  HKEY key = OpenOrCreateKey(languagesKey, keyName);
  if (key == nullptr)
    return false;
  // A display name that was not written reads back as the key name; a path would not read back.
  static_cast<void>(WriteStringValue(key, nullptr, displayName));
  const bool mainWritten = WriteStringValue(key, u"MainDictionary", mainDictionaryPath);
  const bool userWritten = WriteStringValue(key, u"UserDictionary", userDictionaryPath);
  RegCloseKey(key);
  return mainWritten && userWritten;
}

} // namespace verbalyn
