// The spelling settings: construction, the catalogue's load and defaults, language choice, save.
#include "settings/spell_settings.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/dialog_api.h"
#include "platform/gdi_api.h"
#include "platform/shell_api.h"
#include "settings/registry_values.h"

namespace verbalyn {

WCHAR ModuleDirectory[kPathCapacity] = {};
WCHAR DefaultMainDictionary[kPathCapacity] = {};
WCHAR DefaultUserDictionary[kPathCapacity] = {};

namespace {

constexpr WCHAR kSeparator = u'/';

// The folder of `executablePath` with its separator, or the device's Windows folder when the path
// has none. The folder must leave room for a dictionary's file name: one that would not is
// refused, as cutting it would name another folder.
std::u16string DirectoryOf(std::u16string_view executablePath) {
  constexpr std::size_t kLongestFileName = 11; // "english.vld", "English.udr"
  const std::size_t cut = executablePath.find_last_of(kSeparator);
  if (cut != std::u16string_view::npos && cut + 1 + kLongestFileName < kPathCapacity)
    return std::u16string(executablePath.substr(0, cut + 1));
  WCHAR windows[kPathCapacity] = {};
  if (!SHGetSpecialFolderPath(nullptr, windows, CSIDL_WINDOWS, FALSE))
    return std::u16string(1, kSeparator);
  std::u16string folder(windows);
  if (folder.empty() || folder.back() != kSeparator)
    folder.push_back(kSeparator);
  return folder.size() + kLongestFileName < kPathCapacity ? folder : std::u16string(1, kSeparator);
}

std::u16string ExecutablePath() {
  // Room for more than a path holds, so that a path that was cut is seen as too long.
  std::u16string path(1024, u'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return path;
}

// Paths made from the folder and a file name; both fit, as DirectoryOf makes sure.
void SetPath(WCHAR (&field)[kPathCapacity], const std::u16string& folder, std::u16string_view fileName) {
  static_cast<void>(CopyWhole(field, kPathCapacity, folder + std::u16string(fileName)));
}

// "English" fits the name field.
void SetDefaultLanguage(WCHAR (&name)[kLanguageNameCapacity]) {
  static_cast<void>(CopyWhole(name, kLanguageNameCapacity, kDefaultLanguage));
}

bool SameName(LPCWSTR a, LPCWSTR b) { return _wcsicmp(a, b) == 0; }

} // namespace

SpellSettings::SpellSettings() : SpellSettings(ExecutablePath()) {}

SpellSettings::SpellSettings(std::u16string_view executablePath) {
  const std::u16string folder = DirectoryOf(executablePath);
  SetPath(ModuleDirectory, folder, u"");
  SetPath(DefaultMainDictionary, folder, u"english.vld");
  SetPath(DefaultUserDictionary, folder, u"english.udr");
  SetDefaultLanguage(currentLanguage);
  static_cast<void>(Load()); // without a settings key the options keep their first values
  if (HGDIOBJ system = GetStockObject(SYSTEM_FONT); system != nullptr) {
    LOGFONTW font{};
    if (GetObjectW(system, sizeof(font), &font) != 0) {
      font.lfWeight = FW_BOLD;
      displayFont = CreateFontIndirectW(&font);
    }
  }
}

SpellSettings::~SpellSettings() {
  static_cast<void>(Save()); // the process is ending: nobody is left to tell
  FreeLanguages();
  if (displayFont != nullptr)
    DeleteObject(displayFont);
}

LPWSTR SpellSettings::MainDictionaryPath() {
  if (currentIndex < 0 || currentIndex >= languageCount)
    currentIndex = 0;
  return languageCount > 0 ? languages[static_cast<std::size_t>(currentIndex)]->mainDictionaryPath
                           : DefaultMainDictionary;
}

LPWSTR SpellSettings::UserDictionaryPath() {
  if (currentIndex < 0 || currentIndex >= languageCount)
    currentIndex = 0;
  return languageCount > 0 ? languages[static_cast<std::size_t>(currentIndex)]->userDictionaryPath
                           : DefaultUserDictionary;
}

LPCWSTR SpellSettings::LanguageName(int index) const {
  if (index < 0 || index >= languageCount)
    return nullptr;
  return languages[static_cast<std::size_t>(index)]->displayName;
}

bool SpellSettings::SelectLanguage(LPCWSTR name, bool* written) {
  if (written != nullptr)
    *written = true;
  if (name == nullptr)
    return false;
  for (int i = 0; i < languageCount; ++i) {
    if (!SameName(languages[static_cast<std::size_t>(i)]->displayName, name))
      continue;
    // The name equals a display name, so it fits the field.
    if (!SameName(currentLanguage, name) && CopyWhole(currentLanguage, kLanguageNameCapacity, name)) {
      // The choice holds for this run either way; a failed write leaves the registry's old one.
      bool saved = false;
      if (HKEY key = OpenOrCreateKey(HKEY_CURRENT_USER, kLanguagesKeyPath); key != nullptr) {
        saved = WriteStringValue(key, u"Language", currentLanguage);
        RegCloseKey(key);
      }
      if (written != nullptr)
        *written = saved;
    }
    currentIndex = i;
    return true;
  }
  return false;
}

bool SpellSettings::Load() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  ReadDwordValue(key, u"IgnoreNumbers", ignoreNumbers);
  ReadDwordValue(key, u"IgnoreCaps", ignoreCaps);
  ReadDwordValue(key, u"IgnoreAddresses", ignoreAddresses);
  ReadDwordValue(key, u"CheckAll", checkAll);
  ReadDwordValue(key, u"IgnoreRoman", ignoreRoman);
  ReadDwordValue(key, u"ShowMainDlg", showMainDlg);
  rankedSuggestions = ReadFlagValue(key, u"RankedSuggestions");
  RegCloseKey(key);
  LoadLanguages();
  return true;
}

void SpellSettings::LoadLanguages() {
  FreeLanguages();
  droppedLanguages.clear();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kLanguagesKeyPath, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    if (!ReadStringValue(key, u"Language", currentLanguage, kLanguageNameCapacity))
      SetDefaultLanguage(currentLanguage);
    DWORD subKeys = 0;
    DWORD longestName = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestName, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        subKeys > 0) {
      languages.reserve(subKeys);
      std::u16string name(static_cast<std::size_t>(longestName) + 1, u'\0');
      for (DWORD index = 0; languages.size() < subKeys; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
          break;
        std::unique_ptr<LanguageEntry> entry(new (std::nothrow) LanguageEntry);
        if (!entry)
          continue;
        // An entry that would check with another language's dictionaries is left out, not
        // mended: the current language then falls to the first sound one, as for a missing one.
        if (const EntryFault fault = entry->Read(key, name.c_str()); fault != EntryFault::None)
          droppedLanguages.push_back({std::u16string(name.c_str()), fault});
        else
          languages.push_back(std::move(entry));
      }
      std::stable_sort(languages.begin(), languages.end(), [](const auto& a, const auto& b) {
        return _wcsicmp(a->displayName, b->displayName) < 0;
      });
      languageCount = static_cast<int>(languages.size());
      for (int i = 0; i < languageCount; ++i) {
        if (SameName(languages[static_cast<std::size_t>(i)]->displayName, currentLanguage)) {
          currentIndex = i;
          break;
        }
      }
      RegCloseKey(key);
      return;
    }
    RegCloseKey(key);
  }

  // No catalogue yet: one English entry, written at once. What the registry refuses now, Save
  // writes again at exit.
  SetDefaultLanguage(currentLanguage);
  HKEY created = OpenOrCreateKey(HKEY_CURRENT_USER, kLanguagesKeyPath);
  if (created == nullptr)
    return;
  static_cast<void>(WriteStringValue(created, u"Language", kDefaultLanguage));
  languages.reserve(4);
  AddDefaultLanguage(created, kDefaultLanguage);
  RegCloseKey(created);
}

void SpellSettings::AddDefaultLanguage(HKEY languagesKey, LPCWSTR name) {
  std::unique_ptr<LanguageEntry> entry(new (std::nothrow) LanguageEntry);
  if (!entry)
    return;
  const std::u16string folder(ModuleDirectory);
  const std::u16string_view language(name);
  if (!CopyWhole(entry->displayName, kLanguageNameCapacity, language) ||
      !CopyWhole(entry->keyName, kLanguageNameCapacity, language) ||
      !CopyWhole(entry->mainDictionaryPath, kPathCapacity, folder + std::u16string(language) + u".vld") ||
      !CopyWhole(entry->userDictionaryPath, kPathCapacity, folder + std::u16string(language) + u".udr"))
    return;
  static_cast<void>(entry->Write(languagesKey)); // the entry serves this run even when refused
  languages.push_back(std::move(entry));
  languageCount = static_cast<int>(languages.size());
}

bool SpellSettings::AddLanguage(std::unique_ptr<LanguageEntry> entry) {
  if (!entry)
    return false;
  HKEY key = OpenOrCreateKey(HKEY_CURRENT_USER, kLanguagesKeyPath);
  if (key == nullptr)
    return false;
  if (languageCount == 0) {
    // The empty catalogue's stand-in; only the added entry's own write answers for the call.
    SetDefaultLanguage(currentLanguage);
    static_cast<void>(WriteStringValue(key, u"Language", kDefaultLanguage));
    AddDefaultLanguage(key, kDefaultLanguage);
  }
  const bool written = entry->Write(key);
  RegCloseKey(key);
  if (!written)
    return false;
  // The entry the dictionary paths answer for now (index 0 stands in for one out of range).
  if (currentIndex < 0 || currentIndex >= languageCount)
    currentIndex = 0;
  const LanguageEntry* current =
      languageCount > 0 ? languages[static_cast<std::size_t>(currentIndex)].get() : nullptr;
  const auto place =
      std::upper_bound(languages.begin(), languages.end(), entry, [](const auto& a, const auto& b) {
        return _wcsicmp(a->displayName, b->displayName) < 0;
      });
  languages.insert(place, std::move(entry));
  languageCount = static_cast<int>(languages.size());
  for (int i = 0; i < languageCount; ++i)
    if (languages[static_cast<std::size_t>(i)].get() == current)
      currentIndex = i;
  return true;
}

void SpellSettings::FreeLanguages() {
  languages.clear();
  languages.shrink_to_fit();
  languageCount = 0;
  currentIndex = 0;
}

bool SpellSettings::Save() {
  HKEY user = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, nullptr, 0, KEY_ALL_ACCESS, &user) != ERROR_SUCCESS)
    return false;
  HKEY key = OpenOrCreateKey(user, kSettingsKeyPath);
  if (key == nullptr) {
    RegCloseKey(user);
    return false;
  }
  const struct {
    LPCWSTR name;
    DWORD value;
  } options[] = {{u"IgnoreNumbers", ignoreNumbers},
                 {u"IgnoreCaps", ignoreCaps},
                 {u"IgnoreAddresses", ignoreAddresses},
                 {u"CheckAll", checkAll},
                 {u"IgnoreRoman", ignoreRoman},
                 {u"ShowMainDlg", showMainDlg},
                 {u"RankedSuggestions", rankedSuggestions}};
  bool allWritten = true;
  for (const auto& option : options) {
    if (RegSetValueExW(key, option.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&option.value),
                       sizeof(option.value)) != ERROR_SUCCESS) {
      allWritten = false;
      break;
    }
  }
  RegCloseKey(key);
  // Only the options answer for the save: the catalogue is written as far as the registry allows.
  if (HKEY languagesKey = OpenOrCreateKey(user, kLanguagesKeyPath); languagesKey != nullptr) {
    static_cast<void>(WriteStringValue(languagesKey, u"Language", currentLanguage));
    for (const auto& entry : languages)
      static_cast<void>(entry->Write(languagesKey));
    RegCloseKey(languagesKey);
  }
  RegCloseKey(user);
  return allWritten;
}

} // namespace verbalyn
