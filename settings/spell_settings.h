// The spelling settings of the process: the checking options and the language catalogue, read
// from the current user's registry when made and written back when destroyed.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/registry_api.h"
#include "platform/types.h"
#include "settings/language_entry.h"

namespace verbalyn {

// The program's folder (ending in the host's separator) and the dictionaries that stand in for
// the current language's while the catalogue is empty. Filled by every SpellSettings made; the
// options dialog edits the two defaults in place.
extern WCHAR ModuleDirectory[kPathCapacity];
extern WCHAR DefaultMainDictionary[kPathCapacity];
extern WCHAR DefaultUserDictionary[kPathCapacity];

// HKEY_CURRENT_USER paths of the settings and of the catalogue.
inline constexpr const WCHAR* kSettingsKeyPath = u"Software\\Quorvane\\Verbalyn\\Settings";
inline constexpr const WCHAR* kLanguagesKeyPath = u"Software\\Quorvane\\Verbalyn\\Settings\\Languages";
// The language the default dictionaries belong to, and the first catalogue's one entry.
inline constexpr const WCHAR* kDefaultLanguage = u"English";

class SpellSettings {
public:
  // Takes the program's folder from the running executable, then loads.
  SpellSettings();
  // Takes the program's folder from `executablePath` as the module's path would give it: the
  // part up to its last separator. A path without one, or one too long for the dictionaries'
  // paths to fit, gives the device's Windows folder instead.
  explicit SpellSettings(std::u16string_view executablePath);
  // Saves (a failure is not reported: the process is ending) and frees the catalogue and font.
  virtual ~SpellSettings();
  SpellSettings(const SpellSettings&) = delete;
  SpellSettings& operator=(const SpellSettings&) = delete;

  // The current language's dictionary paths, writable (up to 259 units and the terminator): the
  // entry's own, or DefaultMainDictionary / DefaultUserDictionary while the catalogue is empty.
  // A `currentIndex` past the catalogue's end is reset to 0 first.
  LPWSTR MainDictionaryPath();
  LPWSTR UserDictionaryPath();
  // The entry's display name; null for an index outside the catalogue.
  LPCWSTR LanguageName(int index) const;
  // Makes the entry whose display name equals `name` (letter case ignored) current. When the name
  // differs from `currentLanguage` it is kept as the caller spelled it and written to the registry
  // at once. False, and nothing changes, when no entry has that name. `written`, when given, is
  // set false when that write failed: the choice then holds for this process only.
  [[nodiscard]] bool SelectLanguage(LPCWSTR name, bool* written = nullptr);
  // Reads the options and rebuilds the catalogue. False, with nothing changed, when the settings
  // key does not exist. Options missing from the registry keep their values in memory, except
  // rankedSuggestions: on only for a REG_DWORD of 1, off when missing or anything else.
  [[nodiscard]] bool Load();
  // Adds `entry` to the catalogue in its sorted place and writes its subkey at once, so that other
  // programs reading the registry see it too; the current language stays current. An empty
  // catalogue first gets the English entry it stands for, as the next start would make it. False,
  // and the entry not added, when its subkey cannot be written.
  [[nodiscard]] bool AddLanguage(std::unique_ptr<LanguageEntry> entry);
  // Writes the seven options, `Language` and every entry. True only if all seven options were
  // written; the catalogue is written even when they were not. Deletes nothing.
  [[nodiscard]] bool Save();

  DWORD ignoreNumbers = 1;
  DWORD ignoreCaps = 1;
  DWORD ignoreAddresses = 1;
  DWORD ignoreRoman = 0;
  DWORD useClipboard = 0; // the host program's clipboard mode; not kept
  DWORD checkAll = 1;
  DWORD showMainDlg = 1;
  DWORD rankedSuggestions = 0; // the correction menu shows the ranked suggester's list
  HFONT displayFont = nullptr; // bold system font of the language name in the dictionaries dialog
  std::vector<std::unique_ptr<LanguageEntry>> languages; // sorted by display name, case ignored
  int languageCount = 0;
  int currentIndex = 0;
  WCHAR currentLanguage[kLanguageNameCapacity] = u"English";
  // The subkeys the last load left out of the catalogue, in enumeration order. The phone shows
  // no message for them (it has none to show); the command line tells of them.
  std::vector<DroppedLanguage> droppedLanguages;

private:
  void LoadLanguages();
  void AddDefaultLanguage(HKEY languagesKey, LPCWSTR name);
  void FreeLanguages();
};

} // namespace verbalyn
