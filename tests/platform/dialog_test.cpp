// Dialogs from templates, with the shell's soft-key bars and the Back key; resources by number.
#include <vector>

#include "platform/controls/controls.h"
#include "platform/device.h"
#include "platform/window_dump.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Runs modal dialogs from the program's templates and checks the commands, focus and result they
// produce. A test sets the menu bar and ending command in log_ and registers what the operator
// does, all before the dialog starts, because the call returns only when the dialog has ended.
// While it runs, the operator's callback presses keys, and TestDialogProcedure reads its settings
// from g_log and records there what arrives. The last test looks up resources without showing a
// dialog.
struct DialogLog {
  LPARAM param = 0;
  LONG_PTR userData = 0;
  std::vector<WORD> commands;
  int hotKeys = 0;
  // Read in WM_INITDIALOG, so a test must choose the bar before it starts the dialog.
  UINT menuBar = IDR_ADD_WORD_MENU_BAR;
  // Each command overwrites this, so after the dialog it tells where the focus was at the last
  // one.
  int focusAtCommand = 0;
  HWND bar = nullptr;
  // The command that ends the dialog with 42; IDCANCEL ends it whatever is set here.
  WORD endOn = IDOK;
};
// Links the plain dialog procedures to the running test's log_; set in SetUp and cleared in
// TearDown.
DialogLog* g_log = nullptr;

INT_PTR TestDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG: {
    g_log->param = lParam;
    // The parameter comes with this message alone, so it is stored in the window for later
    // messages to read back.
    SetWindowLongW(dialog, DWL_USER, lParam);
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN};
    SHInitDialog(&init);
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = dialog;
    bar.nToolBarId = g_log->menuBar;
    bar.hInstRes = GetModuleHandleW(nullptr);
    // If no bar can be made, the dialog still opens: bar stays null and the Back key is not
    // claimed.
    if (SHCreateMenuBar(&bar)) {
      g_log->bar = bar.hwndMB;
      // Claims Back for the dialog: the bar's default action is switched off and the key arrives
      // as WM_HOTKEY instead. One half of lParam says which flags change and the other gives their
      // values, so both halves name the same two.
      SendMessageW(bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK,
                   MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
    }
    // TRUE lets the dialog manager set the first focus itself.
    return TRUE;
  }
  case WM_COMMAND:
    if (lParam != 0)
      return TRUE; // a control's notification, not a command
    g_log->commands.push_back(LOWORD(wParam));
    g_log->focusAtCommand = GetDlgCtrlID(GetFocus());
    g_log->userData = GetWindowLongW(dialog, DWL_USER);
    // The result 42 differs from the command numbers, so a test can tell that it came from
    // EndDialog and is not just the command passed through.
    if (LOWORD(wParam) == g_log->endOn || LOWORD(wParam) == IDCANCEL)
      EndDialog(dialog, LOWORD(wParam) == IDCANCEL ? IDCANCEL : 42);
    return TRUE;
  case WM_HOTKEY:
    // The high word of lParam holds the key. Back is counted and then handed to the focused
    // control, since an edit would otherwise not see it once the dialog has claimed it.
    if (HIWORD(lParam) == VK_TBACK) {
      ++g_log->hotKeys;
      SHSendBackToFocusWindow(message, wParam, lParam);
    }
    return FALSE;
  default:
    return FALSE;
  }
}

class DialogTest : public DeviceTest {
protected:
  void SetUp() override {
    g_log = &log_;
    // The application window serves as the dialogs' owner, and its edit is where the focus should
    // return afterwards.
    OpenApplication(u"");
  }
  void TearDown() override { g_log = nullptr; }
  // The result points into the loaded resource and is not freed by the caller. The id must name an
  // existing dialog, as the lookup is not checked here.
  const DLGTEMPLATE* Template(WORD id) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    return static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found)));
  }
  INT_PTR Run(WORD id) {
    // The object is never read. Its address serves as a parameter that would show if part of a
    // pointer got lost on the way.
    static int object = 0;
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), Template(id), app_, TestDialogProcedure,
                                   reinterpret_cast<LPARAM>(&object));
  }
  DialogLog log_;
};

TEST_F(DialogTest, InitDialogGetsItsParameterAndTheDialogEndsWithEndDialogsCode) {
  std::string dump;
  // The callback runs while the dialog is open. It uses device::PressKey and not the fixture's
  // Press, which would also pump; the dialog's own loop takes the key.
  Operator().WhenDialog(IDD_ADD_WORD, [&](const device::ModalElement& e) {
    dump = device::DumpWindowTree(e.window);
    device::PressKey(VK_TSOFT1); // "Done": IDOK
  });
  EXPECT_EQ(Run(IDD_ADD_WORD), 42);
  EXPECT_NE(log_.param, 0);
  EXPECT_EQ(log_.userData, log_.param); // DWL_USER keeps the whole pointer
  // Exactly one command may arrive, so a soft key that fired twice would fail here.
  EXPECT_EQ(log_.commands, std::vector<WORD>{IDOK});
  EXPECT_EQ(dump, "Dialog id=0 \"Verbalyn\"\n"
                  "  Static id=1017 \"Add word to user dictionary:\"\n"
                  "  Edit id=1018 \"\" sel=0,0 focus\n");
  EXPECT_FALSE(FindWindowW(u"Dialog", nullptr));
  EXPECT_EQ(GetFocus(), edit_); // the focus is back where it was
}

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsAndTheDialogFillsTheScreenAboveTheBar) {
  Operator().WhenDialog(IDD_SPELLING_OPTIONS, [&](const device::ModalElement& e) {
    RECT rect;
    GetWindowRect(e.window, &rect);
    EXPECT_EQ(rect.right - rect.left, 240);
    EXPECT_EQ(rect.bottom - rect.top, 320 - kMenuBarHeight);
    HWND box = GetDlgItem(e.window, IDC_IGNORE_ROMAN_NUMBERS);
    GetWindowRect(box, &rect);
    // 9-point Tahoma: 12 pixels high, 6 wide, so x = 5 * 6 / 4 and y = 41 * 12 / 8.
    EXPECT_EQ(rect.left, 7);
    // Halves are dropped in the conversion: 7.5 becomes 7 and 61.5 becomes 61.
    EXPECT_EQ(rect.top, 61);
    // 186 pixels are 124 horizontal units at 6 / 4.
    EXPECT_EQ(rect.right - rect.left, 186);
    WCHAR name[32];
    GetClassNameW(GetDlgItem(e.window, IDC_LANGUAGE_SPINNER), name, 32);
    EXPECT_EQ(std::u16string(name), u"msctls_updown32");
    EXPECT_EQ(reinterpret_cast<HWND>(SendDlgItemMessageW(e.window, IDC_LANGUAGE_SPINNER, UDM_GETBUDDY, 0, 0)),
              GetDlgItem(e.window, IDC_LANGUAGE_LIST));
    device::PressKey(VK_TBACK); // without a bar of its own here, Back reaches no dialog
    // No soft key can close this dialog, so the command is sent directly. Its lParam is 0, which
    // makes the procedure take it as a command and not as a control's notification.
    SendMessageW(e.window, WM_COMMAND, IDCANCEL, 0);
  });
  log_.menuBar = 9999; // no such bar: the dialog runs without soft keys
  EXPECT_EQ(Run(IDD_SPELLING_OPTIONS), IDCANCEL);
  EXPECT_EQ(log_.bar, nullptr);
  // Back was claimed only where a bar was made, so the key pressed above was not counted.
  EXPECT_EQ(log_.hotKeys, 0);
}

// Global because a dialog procedure cannot capture a test's variables.
std::u16string g_typed;

// Reads the edit's text as "Done" comes, then goes on as the test dialog does.
INT_PTR ReadingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The text is read before the message goes on, because TestDialogProcedure ends the dialog on
  // it.
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    WCHAR buffer[64];
    GetDlgItemTextW(dialog, IDC_WORD_EDIT, buffer, 64);
    g_typed = buffer;
  }
  return TestDialogProcedure(dialog, message, wParam, lParam);
}

TEST_F(DialogTest, BackReachesTheDialogAndIsHandedToTheFocusedEdit) {
  Operator().WhenDialog(IDD_ADD_WORD, [](const device::ModalElement&) {
    device::TypeText(u"word");
    device::PressKey(VK_TBACK);
    device::PressKey(VK_TSOFT1);
  });
  // Run is bypassed because it always passes TestDialogProcedure. The parameter 7 also shows that
  // a plain number arrives unchanged.
  EXPECT_EQ(
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), Template(IDD_ADD_WORD), app_, ReadingProcedure, 7),
      42);
  EXPECT_EQ(log_.param, 7);
  EXPECT_EQ(log_.hotKeys, 1);
  // The single Back went from the dialog to the edit and took the last letter: "word" became
  // "wor".
  EXPECT_EQ(g_typed, u"wor");
}

TEST_F(DialogTest, RightSoftKeyOpensItsPopupAndTheChoiceReachesTheDialog) {
  log_.menuBar = IDR_LANGUAGE_DICTIONARIES_MENU_BAR;
  log_.endOn = IDM_EDIT_DICTIONARY;
  Operator().WhenDialog(IDD_LANGUAGE_DICTIONARIES,
                        [](const device::ModalElement&) { device::PressKey(VK_TSOFT2); });
  std::vector<std::u16string> items;
  Operator().WhenMenu([&](const device::ModalElement& e) {
    for (int i = 0; i < GetMenuItemCount(e.menu); ++i) {
      // Zeroed for each item, so one without a string, such as the separator, reads as empty.
      WCHAR text[64] = {};
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_STRING;
      info.dwTypeData = text;
      info.cch = 64;
      GetMenuItemInfoW(e.menu, static_cast<UINT>(i), TRUE, &info);
      items.emplace_back(text);
    }
    // The choice reaches the dialog as WM_COMMAND. It equals endOn, so the dialog ends with 42.
    EXPECT_TRUE(device::ChooseMenuCommand(e, IDM_EDIT_DICTIONARY));
  });
  EXPECT_EQ(Run(IDD_LANGUAGE_DICTIONARIES), 42);
  // The empty entry in the middle is the separator.
  EXPECT_EQ(items, (std::vector<std::u16string>{u"Edit Dictionary", u"", u"Cancel"}));
  EXPECT_EQ(log_.commands, std::vector<WORD>{IDM_EDIT_DICTIONARY});
}

TEST_F(DialogTest, GrayedSoftKeyDoesNothing) {
  Operator().WhenDialog(IDD_ADD_WORD, [&](const device::ModalElement&) {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STATE;
    info.fsState = TBSTATE_INDETERMINATE;
    // The bar's window is known by now, since WM_INITDIALOG ran before this callback. The button
    // is addressed by its command, IDOK, and not by its place.
    EXPECT_EQ(SendMessageW(log_.bar, TB_SETBUTTONINFO, IDOK, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(device::DumpWindowTree(log_.bar), "menu_worker id=0 \"Done (grayed) | Cancel\"\n");
    device::PressKey(VK_TSOFT1);
    // This key ends the dialog. Had the grayed one worked, IDOK would have come first and the
    // result would be 42.
    device::PressKey(VK_TSOFT2); // "Cancel": IDCANCEL
  });
  EXPECT_EQ(Run(IDD_ADD_WORD), IDCANCEL);
  EXPECT_EQ(log_.commands, std::vector<WORD>{IDCANCEL});
}

TEST_F(DialogTest, UpAndDownMoveBetweenControlsAndActionIsOk) {
  Operator().WhenDialog(IDD_SPELLING_OPTIONS, [&](const device::ModalElement&) {
    device::PressKey(VK_DOWN);
    device::PressKey(VK_DOWN);
    device::PressKey(VK_UP);
    device::PressKey(VK_TSOFT2); // opens the popup of the options menu
  });
  log_.menuBar = IDR_SPELLING_OPTIONS_MENU_BAR;
  log_.endOn = IDM_SPELLING_OPTIONS_CANCEL;
  Operator().WhenMenu([&](const device::ModalElement& e) {
    EXPECT_TRUE(device::ChooseMenuCommand(e, IDM_SPELLING_OPTIONS_CANCEL));
  });
  EXPECT_EQ(Run(IDD_SPELLING_OPTIONS), 42);
  EXPECT_EQ(log_.commands, std::vector<WORD>{IDM_SPELLING_OPTIONS_CANCEL});
  EXPECT_EQ(log_.focusAtCommand, IDC_IGNORE_UPPERCASE); // list, first box, second box, back to the first
  // Action in a dialog is IDOK, unless a check box has the focus: it ticks the box.
  log_.menuBar = IDR_ADD_WORD_MENU_BAR;
  log_.endOn = IDOK;
  Operator().WhenDialog(IDD_SPELLING_OPTIONS, [&](const device::ModalElement& e) {
    // The focus starts on the list and not on a check box, so Return counts as IDOK and ends the
    // dialog.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_LANGUAGE_LIST);
    device::PressKey(VK_RETURN);
    (void)e;
  });
  EXPECT_EQ(Run(IDD_SPELLING_OPTIONS), 42);
}

TEST(ProgramResources, StringsAndTemplatesByNumber) {
  // A plain TEST has no fixture, so it installs a device for its own length.
  HeadlessDevice device;
  WCHAR text[260];
  // The returned length leaves out the terminator.
  EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), IDS_COMPLETED_CHECKING, text, 260), 46);
  EXPECT_EQ(std::u16string(text), u"Spell Checker completed checking the document.");
  EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), IDS_MESSAGE_CAPTION, text, 20), 0); // the empty caption
  // The buffer still held the previous message, so a zero here shows that it was written to.
  EXPECT_EQ(text[0], 0);
  // Cut to the buffer.
  EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), IDS_CONFIRM_DELETE_WORD, text, 10), 9);
  // No dialog has this number.
  EXPECT_EQ(FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(177), RT_DIALOG), nullptr);
  for (WORD id : {IDD_ABOUT, IDD_USER_DICTIONARY, IDD_ADD_WORD, IDD_LANGUAGE_DICTIONARIES,
                  IDD_SPELLING_OPTIONS, IDD_HOT_KEY_OPTIONS, IDD_DOWNLOAD_DICTIONARIES})
    EXPECT_NE(FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), RT_DIALOG), nullptr) << id;
  for (WORD id : {IDR_ABOUT_MENU_BAR, IDR_HOT_KEY_OPTIONS_MENU_BAR, IDR_ADD_WORD_MENU_BAR,
                  IDR_SPELLING_OPTIONS_MENU_BAR, IDR_USER_DICTIONARY_MENU_BAR,
                  IDR_LANGUAGE_DICTIONARIES_MENU_BAR, IDR_DOWNLOAD_DICTIONARIES_MENU_BAR})
    EXPECT_NE(FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), RT_RCDATA), nullptr) << id;
  // The notify window's bar has a menu of its number but no bar resource.
  EXPECT_EQ(FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_NOTIFY_MENU_BAR), RT_RCDATA),
            nullptr);
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDM_HOT_KEY_OPTIONS_MENU));
  ASSERT_NE(menu, nullptr);
  // The loaded menu is only a frame; the items are in its first popup.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 6);
  // Destroying the menu destroys its popups too, so the popup needs no call of its own.
  DestroyMenu(menu);
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM)), nullptr);
}

} // namespace
} // namespace verbalyn::testing
