// Dialog 1024 and the start-up shortcut. The dialog edits its record only when confirmed; the
// shortcut is the one thing it changes by itself.
#include "shell/hot_key_options.h"

#include <string>

#include "download/download_dialog.h"
#include "platform/dialog_api.h"
#include "platform/messages.h"
#include "platform/shell_api.h"
#include "platform/window_api.h"
#include "resources/module_instance.h"
#include "resources/resource_ids.h"
#include "run/spell_ui.h"
#include "settings/dialog_fitting.h"
#include "settings/process_settings.h"
#include "shell/about_box.h"

namespace verbalyn {
namespace {

// Shows the options dialog over a record the caller owns and keeps a shortcut to the program in
// the start-up folder. Open copies the record into the controls and Confirm copies them back, so
// leaving the dialog in another way changes no option. The shortcut has no field in the record:
// its state is the file itself, looked up when the dialog opens and made or deleted on confirming.
// The dialog finds the record through a pointer stored in its window while it starts.
constexpr const char16_t* kShortcutName = u"\\Verbalyn.lnk";

struct KeyChoice {
  UINT stringId;
  WORD vk;
};
constexpr KeyChoice kKeyChoices[] = {
    {IDS_KEY_ENTER, 13}, {IDS_KEY_VOLUME_UP, 117}, {IDS_KEY_VOLUME_DOWN, 118},
    {IDS_KEY_1, 49},     {IDS_KEY_2, 50},          {IDS_KEY_3, 51},
    {IDS_KEY_4, 52},     {IDS_KEY_5, 53},          {IDS_KEY_6, 54},
    {IDS_KEY_7, 55},     {IDS_KEY_8, 56},          {IDS_KEY_9, 57},
    {IDS_KEY_0, 48},
};

// Usable only once WM_INITDIALOG has stored the pointer; the record must outlive the dialog.
HotKeyOptions& OptionsOf(HWND dialog) {
  return *reinterpret_cast<HotKeyOptions*>(GetWindowLongW(dialog, DWL_USER));
}

// The shortcut's full path; false when the start-up folder is unknown.
[[nodiscard]] bool ShortcutPath(HWND owner, WCHAR (&path)[kPathCapacity]) {
  if (!GetShellFolderPath(owner, CSIDL_STARTUP, path))
    return false;
  return SUCCEEDED(StringCchCatW(path, kPathCapacity, kShortcutName));
}

void Open(HWND dialog, HotKeyOptions& options) {
  InitDialogWithMenuBar(dialog, IDR_HOT_KEY_OPTIONS_MENU_BAR, DialogFit::FitControls);
  if (HWND list = GetDlgItem(dialog, IDC_HOT_KEY_LIST)) {
    // Stays -1 when the record's key is not in the table. The list then shows no selection,
    // Confirm gets LB_ERR, and the unlisted key is kept unless the person picks another.
    LRESULT selected = -1;
    for (const KeyChoice& choice : kKeyChoices) {
      WCHAR name[32] = {};
      LoadStringW(ModuleInstance(), choice.stringId, name, 32);
      const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      // The key code travels with the row, so Confirm reads it back without knowing the table's
      // order.
      SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), choice.vk);
      if (choice.vk == options.hotKey)
        selected = index;
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
  CheckDlgButton(dialog, IDC_START_AFTER_RESET, StartupShortcutExists(dialog) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_SHOW_ON_START, options.hideOnStart ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(dialog, IDC_SHOW_MENU, options.showMenu ? BST_CHECKED : BST_UNCHECKED);
  SetFocus(GetDlgItem(dialog, IDC_HOT_KEY_LIST));
}

void Confirm(HWND dialog, HotKeyOptions& options) {
  HWND list = GetDlgItem(dialog, IDC_HOT_KEY_LIST);
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (index != LB_ERR)
    options.hotKey =
        static_cast<WORD>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0) & 0xFFFF);
  // The check box says "show" while the record says "hide", so the value is inverted here and in
  // Open.
  options.hideOnStart = IsDlgButtonChecked(dialog, IDC_SHOW_ON_START) != BST_CHECKED;
  options.showMenu = IsDlgButtonChecked(dialog, IDC_SHOW_MENU) == BST_CHECKED;
  // A shortcut that cannot be made or removed is not reported; the check box shows the truth next time.
  static_cast<void>(
      SetStartupShortcut(dialog, IsDlgButtonChecked(dialog, IDC_START_AFTER_RESET) == BST_CHECKED));
  EndDialog(dialog, IDOK);
}

INT_PTR HotKeyOptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    SetWindowLongW(dialog, DWL_USER, lParam);
    Open(dialog, *reinterpret_cast<HotKeyOptions*>(lParam));
    // Zero tells the dialog manager to leave the focus where Open put it, on the key list; a
    // nonzero answer would move it to the default control.
    return 0;
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDM_DONE:
    case IDOK:
      Confirm(dialog, OptionsOf(dialog));
      break;
    case IDM_SPELLING_OPTIONS:
      SpellUI_OptionsDialog(dialog);
      break;
    case IDM_DOWNLOAD_DICTIONARIES:
      ShowDownloadDialog(ProcessSettings(), dialog);
      break;
    case IDM_ABOUT:
      ShowAboutBox(dialog);
      break;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
    case IDM_EXIT:
      EndDialog(dialog, IDCANCEL);
      // The quit message outlives the dialog and ends the program's message loop, which then
      // removes the keyboard hook.
      PostQuitMessage(0);
      break;
    }
    return 0;
  case WM_HOTKEY:
    PassBackKeyToFocus(message, wParam, lParam);
    return 0;
  }
  return 0;
}

} // namespace

bool ShowHotKeyOptions(HotKeyOptions& options, HWND owner) {
  // Stored before the dialog runs, so this field changes even when the person cancels.
  options.owner = owner;
  return RunProgramDialog(IDD_HOT_KEY_OPTIONS, owner, HotKeyOptionsProcedure,
                          reinterpret_cast<LPARAM>(&options)) == IDOK;
}

// The shell allocates the item list, so it is freed through the shell's allocator, and the
// allocator is released last. When the allocator or the folder cannot be had, `path` is left
// untouched; callers here pass a zeroed buffer.
bool GetShellFolderPath(HWND owner, int folder, LPWSTR path) {
  LPMALLOC allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator)
    return false;
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(owner, folder, &list)) || !list) {
    allocator->Release();
    return false;
  }
  if (!SHGetPathFromIDList(list, path))
    path[0] = 0;
  allocator->Free(list);
  allocator->Release();
  return path[0] != 0;
}

bool StartupShortcutExists(HWND owner) {
  WCHAR path[kPathCapacity] = {};
  if (!ShortcutPath(owner, path))
    return false;
  // Any entry of that name counts, whatever it points to; the shortcut's target is not checked.
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(path, &found);
  if (search == INVALID_HANDLE_VALUE)
    return false;
  FindClose(search);
  return true;
}

bool SetStartupShortcut(HWND owner, bool present) {
  WCHAR path[kPathCapacity] = {};
  // Checked before the comparison below: StartupShortcutExists also answers false for an unknown
  // folder, which would make a request to remove the shortcut look fulfilled.
  if (!ShortcutPath(owner, path))
    return false;
  if (StartupShortcutExists(owner) == present)
    return true;
  if (!present)
    return DeleteFileW(path) != 0;
  WCHAR target[kPathCapacity] = {};
  GetModuleFileNameW(nullptr, target, kPathCapacity);
  return SHCreateShortcut(path, target) != 0;
}

} // namespace verbalyn
