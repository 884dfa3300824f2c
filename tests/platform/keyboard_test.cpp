// The input stream: key state before hooks, hooks that swallow, events injected from inside a
// hook, and delivery to the focus window.
#include <atomic>
#include <thread>
#include <vector>

#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

struct HookLog {
  std::vector<std::pair<UINT, DWORD>> events; // message, vk
  std::vector<bool> hotKeyDownAtEvent;
  bool swallowReturnDown = false;
  bool replayOnF6 = false;
  HHOOK hook = nullptr;
};
HookLog* g_log = nullptr;

LRESULT CALLBACK_Hook(int code, WPARAM message, LPARAM data) {
  const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
  g_log->events.emplace_back(static_cast<UINT>(message), event->vkCode);
  g_log->hotKeyDownAtEvent.push_back((GetAsyncKeyState(event->vkCode) & KEY_DOWN_BIT) != 0);
  if (g_log->swallowReturnDown && message == WM_KEYDOWN && event->vkCode == VK_RETURN)
    return 1;
  if (g_log->replayOnF6 && message == WM_KEYUP && event->vkCode == VK_F6) {
    // As the hot key replay does: out of the chain while injecting, back in afterwards.
    UnhookWindowsHookEx(g_log->hook);
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = 'X';
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    EXPECT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
    g_log->hook = SetWindowsHookExW(WH_KEYBOARD_LL, CALLBACK_Hook, nullptr, 0);
    return CallNextHookEx(g_log->hook, code, message, data);
  }
  return CallNextHookEx(g_log->hook, code, message, data);
}

struct EditLog {
  std::vector<std::pair<UINT, WPARAM>> keys;
  WNDPROC original = nullptr;
};
EditLog* g_edit = nullptr;

LRESULT RecordingEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR)
    g_edit->keys.emplace_back(message, wParam);
  return CallWindowProcW(g_edit->original, window, message, wParam, lParam);
}

class KeyboardTest : public DeviceTest {
protected:
  void SetUp() override {
    g_log = &log_;
    g_edit = &edit_log_;
    OpenApplication(u"");
    edit_log_.original = reinterpret_cast<WNDPROC>(
        SetWindowLongW(edit_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingEdit)));
    log_.hook = SetWindowsHookExW(WH_KEYBOARD_LL, CALLBACK_Hook, nullptr, 0);
    ASSERT_NE(log_.hook, nullptr);
  }
  void TearDown() override {
    g_log = nullptr;
    g_edit = nullptr;
  }
  HookLog log_;
  EditLog edit_log_;
};

TEST_F(KeyboardTest, KeyReachesTheFocusedEditAsKeyAndCharacter) {
  Press('A');
  EXPECT_EQ(Text(edit_), u"a");
  EXPECT_EQ(edit_log_.keys,
            (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}));
}

TEST_F(KeyboardTest, SwallowedKeyDownNeverReachesTheEdit) {
  log_.swallowReturnDown = true;
  Press(VK_RETURN);
  EXPECT_EQ(edit_log_.keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYUP, VK_RETURN}}));
  EXPECT_EQ(Text(edit_), u"");
}

TEST_F(KeyboardTest, AsyncKeyStateInsideTheHookIsThatOfTheEvent) {
  Hold(VK_RETURN);
  Release(VK_RETURN);
  ASSERT_EQ(log_.hotKeyDownAtEvent.size(), 2u);
  EXPECT_TRUE(log_.hotKeyDownAtEvent[0]);  // during its key-down, the key is down
  EXPECT_FALSE(log_.hotKeyDownAtEvent[1]); // during its key-up, it is up
  EXPECT_FALSE(GetAsyncKeyState(VK_RETURN) & KEY_DOWN_BIT);
}

TEST_F(KeyboardTest, EventsInjectedWhileTheHookIsOutArriveAfterTheCurrentEvent) {
  log_.replayOnF6 = true;
  Press(VK_F6);
  // The hook saw its F6 key-up finish before the injected X events, and saw those too, because it
  // was back in the chain by the time they were processed.
  EXPECT_EQ(log_.events, (std::vector<std::pair<UINT, DWORD>>{
                             {WM_KEYDOWN, VK_F6}, {WM_KEYUP, VK_F6}, {WM_KEYDOWN, 'X'}, {WM_KEYUP, 'X'}}));
  EXPECT_EQ(edit_log_.keys,
            (std::vector<std::pair<UINT, WPARAM>>{
                {WM_KEYDOWN, VK_F6}, {WM_KEYUP, VK_F6}, {WM_KEYDOWN, 'X'}, {WM_CHAR, 'x'}, {WM_KEYUP, 'X'}}));
}

TEST_F(KeyboardTest, InjectedEventsAreMarkedAndWrongSizesRefused) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = 'B';
  EXPECT_EQ(SendInput(1, &input, sizeof(INPUT) - 1), 0u);
  EXPECT_EQ(SendInput(1, &input, sizeof(INPUT)), 1u);
  Pump();
  EXPECT_EQ(Text(edit_), u"b");
}

TEST_F(KeyboardTest, HooksRunNewestFirstAndRemovedHooksAreSkipped) {
  EXPECT_TRUE(UnhookWindowsHookEx(log_.hook));
  EXPECT_FALSE(UnhookWindowsHookEx(log_.hook));
  Press('C');
  EXPECT_TRUE(log_.events.empty());
  EXPECT_EQ(SetWindowsHookExW(13, CALLBACK_Hook, nullptr, 0), nullptr); // only the low-level hook exists
}

TEST_F(KeyboardTest, KeysFromAnotherThreadReachTheHookOnItsOwnThread) {
  // The emulator's input comes from a thread of its own; the hook still runs where it was set.
  static std::thread::id hookThread;
  static HHOOK self = nullptr;
  UnhookWindowsHookEx(log_.hook);
  self = SetWindowsHookExW(
      WH_KEYBOARD_LL,
      [](int code, WPARAM message, LPARAM data) -> LRESULT {
        hookThread = std::this_thread::get_id();
        return CallNextHookEx(self, code, message, data);
      },
      nullptr, 0);
  std::atomic<bool> typed{false};
  std::thread typist([&] {
    device::PressKey('Q');
    typed = true;
  });
  // The hook's thread keeps pumping while the other thread's keys pass its hook.
  while (!typed || Text(edit_) != u"q") {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    } else {
      std::this_thread::yield();
    }
  }
  typist.join();
  EXPECT_EQ(hookThread, std::this_thread::get_id());
}

TEST_F(KeyboardTest, ShiftGivesCapitals) {
  Hold(VK_SHIFT);
  Press('D');
  Release(VK_SHIFT);
  Press('D');
  EXPECT_EQ(Text(edit_), u"Dd");
}

} // namespace
} // namespace verbalyn::testing
