// The program's start on the device, a second start, and the long-press menu with its commands.
#include "shell/notify_window.h"

#include "engine/dictionary_builder.h"
#include "platform/device.h"
#include "platform/program_main.h"
#include "platform/program_start.h"
#include "platform/registry_api.h"
#include "platform/resource_api.h"
#include "resources/resource_ids.h"
#include "run/target_window.h"
#include "settings/process_settings.h"
#include "shell/hot_key_options.h"
#include "shell/keyboard_hook.h"
#include "shell/keyboard_hook_state.h"
#include "shell/shell_options.h"
#include "tests/shell/shell_fixture.h"

namespace verbalyn {
namespace {

using MenuLines = std::vector<std::string>;
using testing::Narrow;

class NotifyWindowTest : public testing::ShellTest {
protected:
  // Starts hidden, as a copy that has been set up before.
  void StartHidden() {
    // Stored before Start, because the program reads its settings while starting. With this value
    // set it opens no options dialog, so tests that start this way need no script for one.
    Store(u"HideOnStart", 1);
    ASSERT_TRUE(Start().started);
  }
};

TEST_F(NotifyWindowTest, FirstStartWithoutKeyOpensOptionsAndStoresWhatChanged) {
  // "Show this window on start" is the third control after the list.
  Script(IDD_HOT_KEY_OPTIONS, {Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN), Press(VK_TSOFT1)});
  ASSERT_TRUE(Start().started);
  EXPECT_EQ(DialogsOpened(IDD_HOT_KEY_OPTIONS), 1);
  // Only one box was changed, yet all three values are written, the default hot key 13 among them.
  // The next test shows that without a change the key is not written.
  EXPECT_EQ(Stored(u"HotKey"), 13u);
  EXPECT_EQ(Stored(u"HideOnStart"), 1u);
  EXPECT_EQ(Stored(u"ShowMenu"), 1u);
  EXPECT_FALSE(IsWindowVisible(Notify().window));
  EXPECT_EQ(LiveHooks(), 1);
  EXPECT_EQ(End(), 0);
  EXPECT_EQ(LiveHooks(), 0);
}

TEST_F(NotifyWindowTest, OptionsConfirmedUnchangedWriteNothing) {
  Script(IDD_HOT_KEY_OPTIONS, {Press(VK_TSOFT1)});
  ASSERT_TRUE(Start().started);
  EXPECT_EQ(Stored(u"HotKey"), std::nullopt);
}

TEST_F(NotifyWindowTest, NewHotKeyReachesTheHookEvenWhenItCannotBeStored) {
  StartHidden();
  // Only the write of "HotKey" fails. "ShowMenu" is still stored below, so one refused value must
  // not stop the others, nor keep the new key from the running hook.
  device::SetRegistryWriteFault([](std::u16string_view name) { return name == u"HotKey"; });
  Script(IDD_HOT_KEY_OPTIONS, {Press(VK_RIGHT), Press(VK_TSOFT1)}); // Volume Up
  // The command is posted, so the dialog opens and its script runs inside Pump.
  PostMessageW(Notify().window, WM_COMMAND, IDM_OPTIONS, 0);
  Pump();
  device::SetRegistryWriteFault({});
  EXPECT_EQ(Shell().hotKey, VK_F6);
  EXPECT_EQ(CurrentHotKey(), VK_F6);
  EXPECT_EQ(Stored(u"HotKey"), std::nullopt);
  EXPECT_EQ(Stored(u"ShowMenu"), 1u);
}

TEST_F(NotifyWindowTest, StoredValuesAndTheCommandLine) {
  struct Case {
    DWORD hotKey;
    const char16_t* commandLine;
    WORD expectedHotKey;
    int dialogs;
  };
  // A stored 0 is replaced by 117, while 118 and 13 are kept. A command line of blanks counts as
  // none; "-options" after blanks opens the dialog even though HideOnStart is 1.
  const Case cases[] = {
      {0, u" \t ", 117, 0},
      {118, u"", 118, 0},
      {13, u"  -options", 13, 1},
  };
  for (const Case& c : cases) {
    // All rounds run in one process, so the shell state of the round before would otherwise carry
    // over into this start.
    ResetShellState();
    Store(u"HotKey", c.hotKey);
    Store(u"HideOnStart", 1);
    Store(u"ShowMenu", 0);
    // The count runs on over the whole test, so each round compares the difference.
    const int before = DialogsOpened(IDD_HOT_KEY_OPTIONS);
    if (c.dialogs)
      Script(IDD_HOT_KEY_OPTIONS, {Press(VK_TSOFT1)});
    ASSERT_TRUE(Start(c.commandLine).started);
    EXPECT_EQ(Shell().hotKey, c.expectedHotKey);
    EXPECT_EQ(CurrentHotKey(), c.expectedHotKey);
    EXPECT_FALSE(Shell().showMenu);
    EXPECT_EQ(DialogsOpened(IDD_HOT_KEY_OPTIONS) - before, c.dialogs) << Narrow(c.commandLine);
    EXPECT_EQ(End(), 0);
    // A window class outlives its windows. It is removed here so that the next round's start finds
    // the process as the first one did.
    UnregisterClassW(kNotifyClassName, GetModuleHandleW(nullptr));
  }
}

TEST_F(NotifyWindowTest, SecondStartReachesTheRunningCopy) {
  StartHidden();
  HWND first = Notify().window;
  WCHAR line[] = u"";
  // The second start returns at once without a dialog of its own. It only leaves a request with
  // the first copy, which is handled in the Pump below, so the script can still be set in between.
  EXPECT_EQ(WinMain(GetModuleHandleW(nullptr), nullptr, line, SW_SHOW), 0);
  EXPECT_EQ(Notify().window, first);
  EXPECT_EQ(DialogsOpened(IDD_HOT_KEY_OPTIONS), 0);
  Script(IDD_HOT_KEY_OPTIONS, {[first](HWND dialog) {
                                 EXPECT_TRUE(IsWindowVisible(first));
                                 EXPECT_EQ(GetForegroundWindow(), dialog);
                               },
                               Press(VK_TSOFT1)});
  Pump();
  EXPECT_EQ(DialogsOpened(IDD_HOT_KEY_OPTIONS), 1);
  // The window was shown just for the dialog. With HideOnStart stored it is hidden again once the
  // dialog closes.
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_EQ(End(), 0);
}

TEST_F(NotifyWindowTest, ProgramEntryRunsUntilExit) {
  // WinMain returns only when the program ends, so the Exit command must be scripted before the
  // call.
  Script(IDD_HOT_KEY_OPTIONS, {Choose(IDM_EXIT)});
  WCHAR line[] = u"";
  EXPECT_EQ(WinMain(GetModuleHandleW(nullptr), nullptr, line, SW_SHOW), 0);
  EXPECT_EQ(LiveHooks(), 0);
}

TEST_F(NotifyWindowTest, RestartedDeviceStartsWhatItsStartupFolderNames) {
  EXPECT_EQ(device::StartUp().moduleExitCode, std::nullopt);

  // "Start after soft reset" is the control after the list.
  Script(IDD_HOT_KEY_OPTIONS, {Press(VK_DOWN), Press(VK_RETURN), Press(VK_TSOFT1)});
  ASSERT_TRUE(Start().started);
  EXPECT_EQ(End(), 0);
  WCHAR folder[260] = {};
  ASSERT_TRUE(GetShellFolderPath(nullptr, CSIDL_STARTUP, folder));
  std::u16string other = std::u16string(folder) + u"\\Other.lnk",
                 missing = std::u16string(folder) + u"\\Missing.lnk";
  // SHCreateShortcut takes writable strings, hence the arrays here and data() on the paths. One
  // target exists on the host and one does not.
  WCHAR host[] = u"/bin/true", absent[] = u"/nonexistent/program";
  ASSERT_TRUE(SHCreateShortcut(other.data(), host));
  ASSERT_TRUE(SHCreateShortcut(missing.data(), absent));

  // Restart acts on the device, while hook and shell state live in this process. They are reset by
  // hand to stand for a program that is no longer running.
  DestroyKeyboardHook();
  ResetKeyboardHookState();
  ResetShellState();
  device_.Restart();
  // The program starts from its shortcut as at any start, with its options, and Exit ends it.
  Script(IDD_HOT_KEY_OPTIONS, {Choose(IDM_EXIT)});
  const device::StartUpResult result = device::StartUp();
  EXPECT_EQ(result.moduleExitCode, 0);
  // "Other.lnk" is the one that counts. "Missing.lnk" names no program and must not stop the rest.
  EXPECT_EQ(result.hostProgramsStarted, 1);
  // One dialog from the first start and one from the start after the restart.
  EXPECT_EQ(DialogsOpened(IDD_HOT_KEY_OPTIONS), 2);
  EXPECT_EQ(LiveHooks(), 0);
}

TEST_F(NotifyWindowTest, RefusedHookIsReportedAndEndsTheProgram) {
  device_.Device().allowHooks = false;
  Answer(u"keyboard hook", IDOK);
  const ShellStart start = Start();
  EXPECT_FALSE(start.started);
  // The refusal is reported in the message box and not in the exit code, which stays 0. The notify
  // window must be gone too, or a later start would take it for a running copy.
  EXPECT_EQ(start.exitCode, 0);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{
                         u"Device security settings do not allow to initialize keyboard hook."});
  EXPECT_EQ(FindWindowW(kNotifyClassName, nullptr), nullptr);
}

TEST_F(NotifyWindowTest, LongPressMenuGraysCutAndCopyWithoutASelection) {
  StartHidden();
  OpenApplication(u"hello world");
  // Equal ends place the caret without selecting anything, which is what turns Cut and Copy gray,
  // shown in brackets in the list.
  SendMessageW(edit_, EM_SETSEL, 6, 6);
  ChooseInNextMenu(IDCANCEL);
  LongPress();
  ASSERT_EQ(menus_.size(), 1u);
  EXPECT_EQ(menus_[0], (MenuLines{"Spell", "Options", "-", "Select All", "Select Mode", "[Cut]", "[Copy]",
                                  "Paste", "-", "Close"}));
  // Close changes nothing and gives the focus back.
  EXPECT_EQ(GetFocus(), edit_);
  EXPECT_EQ(Text(edit_), u"hello world");
  EXPECT_EQ(Selection(edit_), std::make_pair(6, 6));

  SendMessageW(edit_, EM_SETSEL, 0, 5);
  ChooseInNextMenu(IDM_COPY);
  LongPress();
  ASSERT_EQ(menus_.size(), 2u);
  EXPECT_EQ(menus_[1][5], "Cut");
  EXPECT_EQ(device::ClipboardText(), u"hello");
  EXPECT_EQ(GetFocus(), edit_);
}

// The commands feed one another: Select All provides what Cut removes, and Paste brings the same
// text back from the clipboard. Taking out a step breaks the expectations after it.
TEST_F(NotifyWindowTest, EditCommandsFromTheMenu) {
  StartHidden();
  OpenApplication(u"hello world");
  ChooseInNextMenu(IDM_SELECT_ALL);
  LongPress();
  EXPECT_EQ(Selection(edit_), std::make_pair(0, 11));
  ChooseInNextMenu(IDM_CUT);
  LongPress();
  EXPECT_EQ(Text(edit_), u"");
  ChooseInNextMenu(IDM_PASTE);
  LongPress();
  EXPECT_EQ(Text(edit_), u"hello world");
  ChooseInNextMenu(IDM_SELECT_MODE);
  LongPress();
  EXPECT_TRUE(IsSelectMode());
  // Qualified because a plain Press in this fixture builds a dialog step, while this one has to
  // press the device's key.
  DeviceTest::Press('A'); // ends it unseen
  EXPECT_FALSE(IsSelectMode());
  EXPECT_EQ(Text(edit_), u"hello world");
  ChooseInNextMenu(0); // dismissed
  LongPress();
  EXPECT_EQ(Text(edit_), u"hello world");
  EXPECT_EQ(GetFocus(), edit_);
}

LRESULT NoCaretPlace(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC g_edit = nullptr;
// Makes the edit unable to say where its caret is: -1 is the answer for a character without a
// position. Everything else reaches the real edit through g_edit.
LRESULT NoCaretPlace(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EM_POSFROMCHAR)
    return -1;
  return CallWindowProcW(g_edit, window, message, wParam, lParam);
}

TEST_F(NotifyWindowTest, MenuStandsBelowTheCaretOrAtTheScreenCentre) {
  StartHidden();
  OpenApplication(u"hello world");
  SendMessageW(edit_, EM_SETSEL, 0, 0);
  ChooseInNextMenu(0);
  LongPress();
  POINT caret{0, 0};
  const LRESULT place = SendMessageW(edit_, EM_POSFROMCHAR, 0, 0);
  // EM_POSFROMCHAR packs x into the low word and y into the high word, in client coordinates. Menu
  // rectangles are in screen coordinates, so the point is converted before comparing.
  caret.x = LOWORD(static_cast<DWORD_PTR>(place));
  caret.y = HIWORD(static_cast<DWORD_PTR>(place));
  ClientToScreen(edit_, &caret);
  g_edit =
      reinterpret_cast<WNDPROC>(SetWindowLongW(edit_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(NoCaretPlace)));
  ChooseInNextMenu(0);
  LongPress();
  ASSERT_EQ(menuRects_.size(), 2u);
  EXPECT_EQ(menuRects_[0].left, caret.x);
  // The menu opens 40 pixels under the top of the caret's line, so it does not cover the text at
  // the caret.
  EXPECT_EQ(menuRects_[0].top, caret.y + 40);
  EXPECT_EQ(menuRects_[1].left, 120);
  EXPECT_LE(menuRects_[1].top, 160);
}

TEST_F(NotifyWindowTest, RefusedWindowGetsTheKeyAndNoMenu) {
  StartHidden();
  OpenApplication(u"hello", u"Static");
  LongPress();
  EXPECT_TRUE(menus_.empty());
  // The refusal is remembered only while the key is down. If it outlasted the release, the next
  // press would not be asked about.
  EXPECT_EQ(HookState().hotKeyDeclined, false);
}

class LongPressSpellTest : public NotifyWindowTest {
protected:
  // Gives the checker a dictionary of just three words, so "wrold" is the one unknown word in the
  // tests below. The closing message is answered here because both tests run to the end of the
  // document.
  LongPressSpellTest() {
    const std::vector<std::string> words = {"hello", "the", "world"};
    DataDirectory().Write("shell.vld", BuildMainDictionary(words).image);
    SpellSettings& settings = ProcessSettings();
    StringCchCopyW(settings.MainDictionaryPath(), 260, DataDirectory().File16("shell.vld").c_str());
    StringCchCopyW(settings.UserDictionaryPath(), 260, DataDirectory().File16("user.udr").c_str());
    settings.checkAll = 0;
    Answer(u"completed checking the document", IDOK);
  }
  // The correction menu chooses the suggestion `word`.
  void Correct(std::string word) {
    Operator().WhenMenu([this, word](const device::ModalElement& e) {
      menus_.push_back(MenuItems(e.menu));
      // With ShowMenu 0 this menu opens in the middle of the long press. The key is released
      // first, so it is no longer held while an item is chosen.
      if (GetAsyncKeyState(VK_RETURN) & KEY_DOWN_BIT)
        device::ReleaseKey(VK_RETURN); // the menu opened while the key was held
      for (int i = 0; i < GetMenuItemCount(e.menu); ++i) {
        // Set up anew for each item, because GetMenuItemInfoW overwrites cch with the length of
        // the text it returned.
        MENUITEMINFOW info{};
        WCHAR text[64] = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_ID;
        info.dwTypeData = text;
        info.cch = 64;
        GetMenuItemInfoW(e.menu, static_cast<UINT>(i), TRUE, &info);
        if (Narrow(text) == word && device::ChooseMenuCommand(e, info.wID))
          return;
      }
      ADD_FAILURE() << "no suggestion " << word;
      // The menu is modal, so it has to be closed even after a failure, or the long press that
      // opened it would never return.
      device::DismissMenu();
    });
  }
};

TEST_F(LongPressSpellTest, FromALongPressToACorrectedWord) {
  StartHidden();
  OpenApplication(u"hello wrold");
  SendMessageW(edit_, EM_SETSEL, 0, 0);
  ChooseInNextMenu(IDM_SPELL);
  // The two answers are used in order: the first menu is the long-press menu, where Spell is
  // chosen, and the second is the correction menu that Spell leads to.
  Correct("world");
  LongPress();
  EXPECT_EQ(Text(edit_), u"hello world");
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Spell Checker completed checking the document."});
  EXPECT_EQ(GetFocus(), edit_);
}

TEST_F(LongPressSpellTest, WithoutTheMenuALongPressSpellsAtOnce) {
  // Has to precede StartHidden, which starts the program and with it the reading of this value.
  Store(u"ShowMenu", 0);
  StartHidden();
  OpenApplication(u"hello wrold");
  SendMessageW(edit_, EM_SETSEL, 0, 0);
  Correct("world");
  LongPress();
  ASSERT_EQ(menus_.size(), 1u); // the correction menu only
  // The correction menu begins with the misspelt word itself, grayed, and the suggestions are
  // looked for by their text.
  EXPECT_EQ(menus_[0].front(), "[wrold]");
  EXPECT_EQ(Text(edit_), u"hello world");
}

} // namespace
} // namespace verbalyn
