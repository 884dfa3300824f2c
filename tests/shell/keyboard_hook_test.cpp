// The keyboard hook against a stand-in notify window that answers the hook's question and opens
// "the menu" (counted) when its hold timer fires with the hot key still down.
#include <utility>
#include <vector>

#include "platform/window_api.h"
#include "shell/keyboard_hook.h"
#include "shell/keyboard_hook_state.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// `answer` is the reply to the hook's question: 1 lets the hook take the press as a possible long
// press, 0 refuses it and the key goes to the edit as usual.
struct NotifyLog {
  LRESULT answer = 1;
  int asked = 0;
  int menus = 0;
};
// Window procedures are plain functions without access to the fixture, so SetUp points these at
// its members and TearDown clears them. Both procedures use the pointers unchecked.
NotifyLog* g_notify = nullptr;
std::vector<std::pair<UINT, WPARAM>>* g_keys = nullptr;
WNDPROC g_editProc = nullptr;

LRESULT StandInNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == NWM_HOTKEYPRESS) {
    ++g_notify->asked;
    return g_notify->answer;
  }
  if (message == WM_TIMER && wParam == IDT_HOTKEYHOLD) {
    // A window timer repeats until killed, so it is stopped at its first firing, and the shared
    // state is cleared along with it. The menu is then requested only if the current hot key is
    // still physically down.
    KillTimer(window, IDT_HOTKEYHOLD);
    HookState().holdTimer = 0;
    if (GetAsyncKeyState(CurrentHotKey()) & KEY_DOWN_BIT)
      PostMessageW(window, NWM_SHOWMENU, 0, 0);
    return 0;
  }
  if (message == NWM_SHOWMENU) {
    ++g_notify->menus;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Logs the key messages that really reach the edit, then lets the edit act on them. A key the hook
// withholds therefore leaves no entry, and replayed keys show up in their order of arrival.
LRESULT RecordingEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_KEYUP)
    g_keys->emplace_back(message, wParam);
  return CallWindowProcW(g_editProc, window, message, wParam, lParam);
}

using Keys = std::vector<std::pair<UINT, WPARAM>>;

class KeyboardHookTest : public DeviceTest {
protected:
  void SetUp() override {
    ResetKeyboardHookState();
    g_notify = &notify_;
    g_keys = &keys_;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = StandInNotify;
    windowClass.lpszClassName = u"HookTestNotify";
    RegisterClassW(&windowClass);
    notifyWindow_ =
        CreateWindowExW(0, u"HookTestNotify", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    OpenApplication(u"hello world");
    SendMessageW(edit_, EM_SETSEL, 0, 0);
    // The edit is subclassed after OpenApplication has made it and before the hook is installed,
    // so no hooked key can escape the log.
    g_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongW(edit_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingEdit)));
    ASSERT_TRUE(SetKeyboardHook(notifyWindow_, nullptr));
  }
  void TearDown() override {
    DestroyKeyboardHook();
    ResetKeyboardHookState();
    g_notify = nullptr;
    g_keys = nullptr;
  }
  // Removed hooks stay in the device's list with a flag set, so the size of the list would count
  // too many.
  int LiveHooks() {
    int live = 0;
    for (const auto& hook : device_.Device().hooks)
      live += hook->removed ? 0 : 1;
    return live;
  }

  NotifyLog notify_;
  Keys keys_;
  HWND notifyWindow_ = nullptr;
};

TEST_F(KeyboardHookTest, ShortPressIsReplayedAndOpensNoMenu) {
  Hold(VK_RETURN);
  Hold(VK_RETURN); // an auto-repeat, withheld as well
  EXPECT_TRUE(keys_.empty());
  Advance(300);
  Release(VK_RETURN);
  Advance(2000);
  // The first key-up is the real release, which passes through. The down and up after it are the
  // replayed press, since both earlier key-downs were withheld.
  EXPECT_EQ(keys_, (Keys{{WM_KEYUP, VK_RETURN}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}}));
  EXPECT_EQ(notify_.menus, 0);
  EXPECT_EQ(notify_.asked, 1);
  EXPECT_EQ(LiveHooks(), 1);
}

TEST_F(KeyboardHookTest, OneSecondHoldOpensExactlyOneMenuAndDeliversNoKeyDown) {
  Hold(VK_RETURN);
  // Ten rounds of 100 ms make one second, with an auto-repeat after each. None of the repeats may
  // restart the timing or open a second menu.
  for (int i = 0; i < 10; ++i) {
    Advance(100);
    Hold(VK_RETURN);
  }
  Release(VK_RETURN);
  Advance(2000);
  EXPECT_EQ(notify_.menus, 1);
  EXPECT_EQ(keys_, (Keys{{WM_KEYUP, VK_RETURN}}));
}

// The replay follows the release at 100 ms. The next presses come 50 and 150 ms after that release
// and go straight to the edit, so `asked` stays 1. The last comes 450 ms after it and is asked
// about.
TEST_F(KeyboardHookTest, PressesWithinTheGuardAfterAReplayPassUnexamined) {
  Hold(VK_RETURN);
  Advance(100);
  Release(VK_RETURN);
  keys_.clear();
  Advance(50);
  Hold(VK_RETURN);
  Release(VK_RETURN);
  Advance(100);
  Press(VK_RETURN);
  EXPECT_EQ(notify_.asked, 1);
  EXPECT_EQ(
      keys_,
      (Keys{{WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}}));
  // Once the guard has run out, a press is examined again.
  Advance(300);
  Hold(VK_RETURN);
  EXPECT_EQ(notify_.asked, 2);
  Release(VK_RETURN);
}

TEST_F(KeyboardHookTest, RefusedPressIsAskedOnceAndRepeatsPass) {
  notify_.answer = 0;
  // Three key-downs 400 ms apart keep the key down for 1200 ms, longer than the hold that opens a
  // menu elsewhere. The refusal has to last until the release, or the repeats would be asked about
  // too.
  for (int i = 0; i < 3; ++i) {
    Hold(VK_RETURN);
    Advance(400);
  }
  Release(VK_RETURN);
  EXPECT_EQ(notify_.asked, 1);
  EXPECT_EQ(notify_.menus, 0);
  EXPECT_EQ(
      keys_,
      (Keys{
          {WM_KEYDOWN, VK_RETURN}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}}));
  // The next press is a fresh one and is asked about again.
  Press(VK_RETURN);
  EXPECT_EQ(notify_.asked, 2);
}

TEST_F(KeyboardHookTest, AnotherKeysReleaseCancelsTheLongPress) {
  struct Case {
    // Milliseconds from the hot key's press to its release. 100 of them pass before 'A', so 300
    // leaves 200 after it and 1200 leaves 1100.
    DWORD releaseAfter;
    Keys expected;
    std::u16string text;
  };
  const Case cases[] = {
      // Still replayed.
      {300,
       {{WM_KEYUP, 'A'}, {WM_KEYUP, VK_RETURN}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}},
       u"\r\nhello world"},
      // No effect at all.
      {1200, {{WM_KEYUP, 'A'}, {WM_KEYUP, VK_RETURN}}, u"hello world"},
  };
  for (const Case& c : cases) {
    SetWindowTextW(edit_, u"hello world");
    SendMessageW(edit_, EM_SETSEL, 0, 0);
    keys_.clear();
    Advance(1000); // out of any guard
    Hold(VK_RETURN);
    Advance(100);
    Press('A'); // its key-down is withheld with the hot key, its key-up ends the timing
    Advance(c.releaseAfter - 100);
    Release(VK_RETURN);
    Advance(1000);
    EXPECT_EQ(keys_, c.expected) << c.releaseAfter;
    EXPECT_EQ(notify_.menus, 0);
    // The replayed Return acts at the caret, which is at position 0, so the short case gains a
    // line break in front of the text. The long case has no replay and keeps its text.
    EXPECT_EQ(Text(edit_), c.text);
  }
}

TEST_F(KeyboardHookTest, SelectModeExtendsWithArrowsAndEndsSwallowingTheNextKey) {
  // Select mode works by holding Shift down for the user, so plain arrow keys extend the
  // selection: two Rights from position 0 select 0 to 2.
  ASSERT_TRUE(SetSelectMode(1));
  Pump();
  EXPECT_TRUE(IsSelectMode());
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & KEY_DOWN_BIT);
  SetSelectMode(1); // already on: nothing
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  EXPECT_TRUE(IsSelectMode());
  EXPECT_EQ(Selection(edit_), std::make_pair(0, 2));
  keys_.clear();
  Press('X');
  EXPECT_FALSE(IsSelectMode());
  EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & KEY_DOWN_BIT);
  EXPECT_EQ(Text(edit_), u"hello world");
  // The swallowed key-down, the Shift release, and the key's own release.
  EXPECT_EQ(keys_, (Keys{{WM_KEYUP, VK_SHIFT}, {WM_KEYUP, 'X'}}));
  // The hot key's first press in select mode only ends it.
  SetSelectMode(1);
  Pump();
  Hold(VK_RETURN);
  // Long enough to open the menu in normal mode. Here the press is used up by ending select mode,
  // so the notify window is not even asked.
  Advance(1000);
  Release(VK_RETURN);
  EXPECT_FALSE(IsSelectMode());
  EXPECT_EQ(notify_.asked, 0);
  EXPECT_EQ(notify_.menus, 0);
}

TEST_F(KeyboardHookTest, SelectModeOffReleasesShiftAtOnce) {
  SetSelectMode(1);
  Pump();
  SetSelectMode(0);
  Pump();
  EXPECT_FALSE(IsSelectMode());
  EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & KEY_DOWN_BIT);
}

TEST_F(KeyboardHookTest, InstallingTwiceLeavesOneHookReportingToTheSecondWindow) {
  notify_.answer = 0;
  // Both windows share one class and so one log, and `asked` cannot tell them apart. That is why
  // the stored notify window is compared as well.
  HWND second = CreateWindowExW(0, u"HookTestNotify", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(SetKeyboardHook(second, nullptr));
  EXPECT_EQ(LiveHooks(), 1);
  EXPECT_EQ(HookState().notifyWindow, second);
  Press(VK_RETURN);
  EXPECT_EQ(notify_.asked, 1);
}

TEST_F(KeyboardHookTest, RemovalAndRefusedInstallation) {
  EXPECT_TRUE(DestroyKeyboardHook());
  EXPECT_FALSE(DestroyKeyboardHook());
  EXPECT_EQ(LiveHooks(), 0);
  device_.Device().allowHooks = false;
  EXPECT_FALSE(SetKeyboardHook(notifyWindow_, nullptr));
  // A refused installation must not leave the window behind in the state, as if a hook were
  // reporting to it.
  EXPECT_EQ(HookState().notifyWindow, nullptr);
  EXPECT_EQ(HookState().hook, nullptr);
}

TEST_F(KeyboardHookTest, AnotherHotKeyTakesEffectAtTheNextEvent) {
  EXPECT_EQ(SetHotKey(VK_F6), VK_F6);
  Press(VK_RETURN);
  EXPECT_EQ(notify_.asked, 0);
  Hold(VK_F6);
  // A single timer firing is enough: F6 is held for 900 ms without auto-repeats and still opens
  // the menu.
  Advance(900);
  Release(VK_F6);
  EXPECT_EQ(notify_.asked, 1);
  EXPECT_EQ(notify_.menus, 1);
}

} // namespace
} // namespace verbalyn::testing
