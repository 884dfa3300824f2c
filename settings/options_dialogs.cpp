// The spelling options dialog (176) and the language dictionaries dialog (175), both working on
// the process's settings object directly.
#include "settings/options_dialogs.h"

#include <string>

#include "engine/verbalyn_engine.h"
#include "platform/dialog_api.h"
#include "platform/messages.h"
#include "platform/window_api.h"
#include "resources/resource_ids.h"
#include "run/message_box.h"
#include "settings/dialog_fitting.h"
#include "settings/user_dictionary_editor.h"

namespace verbalyn {

namespace {

// Two modal dialogs edit one SpellSettings object in place. Its address travels as the dialog
// parameter, is kept in DWL_USER on WM_INITDIALOG and is fetched again for each command. The
// options dialog copies its check boxes back only when confirmed, while its Language command
// changes the current language at once and opens the dictionaries dialog on top. That second
// dialog stores its two paths straight into the settings and closes as confirmed only when the
// main dictionary is valid.
struct CheckBox {
  int id;
  DWORD SpellSettings::*field;
};
// InitOptions and ApplyOptions both walk this table, so a new row is enough to have a check box
// both shown and stored. The field must be a DWORD member.
constexpr CheckBox kCheckBoxes[] = {
    {IDC_IGNORE_UPPERCASE, &SpellSettings::ignoreCaps},
    {IDC_IGNORE_ROMAN_NUMBERS, &SpellSettings::ignoreRoman},
    {IDC_IGNORE_WORDS_WITH_NUMBERS, &SpellSettings::ignoreNumbers},
    {IDC_IGNORE_INTERNET_ADDRESSES, &SpellSettings::ignoreAddresses},
    {IDC_CHECK_ENTIRE_DOCUMENT, &SpellSettings::checkAll},
    {IDC_BEST_SUGGESTIONS_FIRST, &SpellSettings::rankedSuggestions},
};

// Valid only once WM_INITDIALOG has stored the address. The dialogs are modal, so the caller's
// object outlives its use here.
SpellSettings& SettingsOf(HWND dialog) {
  return *reinterpret_cast<SpellSettings*>(GetWindowLongW(dialog, DWL_USER));
}

// The selected language's name, cut to a language name's capacity; empty when none is selected.
std::u16string SelectedLanguage(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_LANGUAGE_LIST);
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR)
    return {};
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // Covers both an empty item and LB_ERR, which is negative.
  if (length <= 0)
    return {};
  // LB_GETTEXT writes a terminator after the text, hence the extra unit.
  std::u16string name(static_cast<std::size_t>(length) + 1, u'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
  // Removes the terminator and keeps at most 29 units, so a 35-unit item gives its first 29 and
  // the result fits a 30-unit name field.
  name.resize(std::min<std::size_t>(static_cast<std::size_t>(length), kLanguageNameCapacity - 1));
  return name;
}

// The current language's own item when the list has one (letter case ignored); otherwise the
// first item after the first whose text begins with the current language's name.
void SelectCurrentLanguage(HWND list, LPCWSTR current) {
  // Starting at -1 searches the whole list from its first item.
  const LRESULT exact =
      SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current));
  // The exact search goes first because a prefix search could stop at a longer name that begins
  // the same way. If the prefix search finds nothing either, no item is selected and
  // SelectedLanguage answers an empty text.
  if (exact != LB_ERR)
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(exact), 0);
  else
    SendMessageW(list, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(current));
}

void InitOptions(HWND dialog, SpellSettings& settings) {
  InitDialogWithMenuBar(dialog, IDR_SPELLING_OPTIONS_MENU_BAR, DialogFit::FitControls);
  for (const CheckBox& box : kCheckBoxes)
    SendDlgItemMessageW(dialog, box.id, BM_SETCHECK, settings.*box.field, 0);
  HWND list = GetDlgItem(dialog, IDC_LANGUAGE_LIST);
  // Languages without a name are skipped, so a list position need not equal a language index. That
  // is why the dialog passes selections on by text and not by number.
  for (int i = 0; i < settings.languageCount; ++i)
    if (LPCWSTR name = settings.LanguageName(i))
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // Must follow the loop, as it searches the items just added.
  SelectCurrentLanguage(list, settings.currentLanguage);
}

void ApplyOptions(HWND dialog, SpellSettings& settings) {
  // Stores exactly 0 or 1; a state other than checked, the undetermined one included, becomes 0.
  for (const CheckBox& box : kCheckBoxes)
    settings.*box.field = SendDlgItemMessageW(dialog, box.id, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  // With nothing selected the current language stays as it is.
  const std::u16string language = SelectedLanguage(dialog);
  if (!language.empty())
    static_cast<void>(settings.SelectLanguage(language.c_str())); // a listed name: always found
}

// "Language": the listed language becomes current in memory only (the registry gets it when the
// settings are saved at exit), then its dictionaries are shown.
void ChooseLanguage(HWND dialog, SpellSettings& settings) {
  const std::u16string language = SelectedLanguage(dialog);
  if (!language.empty()) {
    // The name has at most 29 units, so it fits the field with its terminator.
    StringCchCopyW(settings.currentLanguage, kLanguageNameCapacity, language.c_str());
    static_cast<void>(settings.SelectLanguage(settings.currentLanguage)); // a listed name: always found
  }
  // Opens even when no language was selected, and then shows the paths of the language that was
  // already current. Its answer is not used: the options dialog stays open either way.
  ShowLanguageDictionariesDialog(settings, dialog);
}

INT_PTR CALLBACK OptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    // Stored first, since later commands find the settings only through this slot.
    SetWindowLongW(dialog, DWL_USER, lParam);
    InitOptions(dialog, *reinterpret_cast<SpellSettings*>(lParam));
    return TRUE;
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDOK:
    // The soft key and the standard OK command share one path, so both store the options before
    // closing.
    case IDM_DONE:
      ApplyOptions(dialog, SettingsOf(dialog));
      // This code is what ShowOptionsDialog compares with IDOK to answer true.
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL:
    case IDM_SPELLING_OPTIONS_CANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
    case IDM_LANGUAGE:
      ChooseLanguage(dialog, SettingsOf(dialog));
      break;
    default:
      break;
    }
    // Also reached for commands not listed above, such as notifications from the controls, which
    // then count as handled.
    return TRUE;
  default:
    // Back is not handed on here: it does nothing in this dialog.
    return FALSE;
  }
}

void InitDictionaries(HWND dialog, SpellSettings& settings) {
  SetDlgItemTextW(dialog, IDC_MAIN_DICTIONARY_PATH, settings.MainDictionaryPath());
  SetDlgItemTextW(dialog, IDC_USER_DICTIONARY_PATH, settings.UserDictionaryPath());
  SetDlgItemTextW(dialog, IDC_LANGUAGE_NAME, settings.currentLanguage);
  // The control only borrows the font, so `displayFont` must live as long as the dialog. FALSE
  // asks for no immediate redraw.
  SendDlgItemMessageW(dialog, IDC_LANGUAGE_NAME, WM_SETFONT, reinterpret_cast<WPARAM>(settings.displayFont),
                      FALSE);
  InitDialogWithMenuBar(dialog, IDR_LANGUAGE_DICTIONARIES_MENU_BAR, DialogFit::FitControls);
}

// Stores both paths, then checks the main one; a refused path stays stored.
void StoreAndCheckPaths(HWND dialog, SpellSettings& settings) {
  // Points into the settings themselves, so the next call overwrites the stored main path
  // directly.
  LPWSTR main = settings.MainDictionaryPath();
  GetDlgItemTextW(dialog, IDC_MAIN_DICTIONARY_PATH, main, kPathCapacity);
  GetDlgItemTextW(dialog, IDC_USER_DICTIONARY_PATH, settings.UserDictionaryPath(), kPathCapacity);
  // An empty path is tested first because it has a message of its own, which needs no path in it.
  if (main[0] == 0) {
    ShowMessage(dialog, IDS_EMPTY_MAIN_DICTIONARY, kWarningBox);
  } else if (SC_IsValidDictionary(main)) {
    // The only way OK closes this dialog. The user dictionary path is not checked here and does
    // not keep the dialog open.
    EndDialog(dialog, IDOK);
    return;
  } else {
    ShowMessageWithText(dialog, IDS_NOT_A_DICTIONARY, main, kWarningBox);
  }
  // Reached after either message: the focus returns to the main path, and the range 0 to -1
  // selects all of it, so typing replaces the refused text.
  HWND edit = GetDlgItem(dialog, IDC_MAIN_DICTIONARY_PATH);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
}

void EditUserDictionary(HWND dialog) {
  WCHAR path[kPathCapacity] = {};
  // Reads the field and not the settings, so a path just typed can be edited before it is stored.
  // An empty field opens nothing.
  GetDlgItemTextW(dialog, IDC_USER_DICTIONARY_PATH, path, kPathCapacity);
  if (path[0] != 0)
    ShowUserDictionaryEditor(path, dialog);
}

INT_PTR CALLBACK DictionariesProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    SetWindowLongW(dialog, DWL_USER, lParam);
    InitDictionaries(dialog, *reinterpret_cast<SpellSettings*>(lParam));
    return TRUE;
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDOK:
    case IDM_DONE:
      // Has no EndDialog beside it because StoreAndCheckPaths decides whether the dialog may
      // close.
      StoreAndCheckPaths(dialog, SettingsOf(dialog));
      break;
    case IDCANCEL:
    case IDM_CANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
    case IDM_EDIT_DICTIONARY:
      EditUserDictionary(dialog);
      break;
    default:
      break;
    }
    return TRUE;
  case WM_HOTKEY:
    // The bar sends Back to the dialog, so without this call the key would not delete characters
    // in the two path fields.
    PassBackKeyToFocus(message, wParam, lParam);
    return FALSE;
  default:
    return FALSE;
  }
}

} // namespace

// Returns once the dialog has ended. Both IDCANCEL and the -1 of a dialog that could not be made
// give false.
bool ShowOptionsDialog(SpellSettings& settings, HWND owner) {
  return RunProgramDialog(IDD_SPELLING_OPTIONS, owner, OptionsProcedure,
                          reinterpret_cast<LPARAM>(&settings)) == IDOK;
}

// The settings address reaches DictionariesProcedure as the lParam of WM_INITDIALOG. When
// ChooseLanguage calls this, the owner is the options dialog, which takes no input until this one
// ends.
bool ShowLanguageDictionariesDialog(SpellSettings& settings, HWND owner) {
  return RunProgramDialog(IDD_LANGUAGE_DICTIONARIES, owner, DictionariesProcedure,
                          reinterpret_cast<LPARAM>(&settings)) == IDOK;
}

} // namespace verbalyn
