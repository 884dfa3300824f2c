// Reading and writing one language of the catalogue.
#include "settings/language_entry.h"

#include <string_view>

#include "settings/registry_values.h"
#include "settings/spell_settings.h"

namespace verbalyn {

void LanguageEntry::Read(HKEY languagesKey, LPCWSTR subKeyName) {
  displayName[0] = 0;
  // A name that does not fit is not cut: a cut name would be another key.
  if (!CopyWhole(keyName, kLanguageNameCapacity, subKeyName)) {
    keyName[0] = 0;
    return;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExW(languagesKey, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return;
  // The defaults fit: each is a field of the same capacity.
  if (!ReadStringValue(key, nullptr, displayName, kLanguageNameCapacity))
    static_cast<void>(CopyWhole(displayName, kLanguageNameCapacity, keyName));
  if (!ReadStringValue(key, u"MainDictionary", mainDictionaryPath, kPathCapacity))
    static_cast<void>(CopyWhole(mainDictionaryPath, kPathCapacity, DefaultMainDictionary));
  if (!ReadStringValue(key, u"UserDictionary", userDictionaryPath, kPathCapacity))
    static_cast<void>(CopyWhole(userDictionaryPath, kPathCapacity, DefaultUserDictionary));
  RegCloseKey(key);
}

bool LanguageEntry::Write(HKEY languagesKey) const {
  HKEY key = OpenOrCreateKey(languagesKey, keyName);
  if (key == nullptr)
    return false;
  // The subkey is what lists the language; a value that was not written reads back as its default.
  static_cast<void>(WriteStringValue(key, nullptr, displayName));
  static_cast<void>(WriteStringValue(key, u"MainDictionary", mainDictionaryPath));
  static_cast<void>(WriteStringValue(key, u"UserDictionary", userDictionaryPath));
  RegCloseKey(key);
  return true;
}

} // namespace verbalyn
