// The hook procedure and the exported hook calls. The key's identity comes only from polling the
// key state, never from the event record, so the hook sees the hot key as the device reports it.
#include "shell/keyboard_hook.h"

#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/window_api.h"
#include "shell/keyboard_hook_state.h"

namespace verbalyn {
namespace {

KeyboardHookState g_state;
WORD g_hotKey = VK_RETURN;
HINSTANCE g_module = nullptr;

bool IsDown(int vk) { return (GetAsyncKeyState(vk) & KEY_DOWN_BIT) != 0; }

LRESULT KeyboardHookProc(int code, WPARAM message, LPARAM event);

LRESULT PassOn(int code, WPARAM message, LPARAM event) {
  return CallNextHookEx(g_state.hook, code, message, event);
}

HHOOK Install(HINSTANCE module) { return SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, module, 0); }

LRESULT KeyboardHookProc(int code, WPARAM message, LPARAM event) {
  if (code != HC_ACTION || (message != WM_KEYDOWN && message != WM_KEYUP))
    return PassOn(code, message, event);
  const bool hotDown = IsDown(g_hotKey);
  const DWORD now = GetTickCount();

  if (message == WM_KEYDOWN && g_state.selectModePending) {
    g_state.selectMode = true;
    g_state.selectModePending = false;
    return PassOn(code, message, event);
  }
  if (g_state.selectMode) {
    if (message == WM_KEYDOWN && !IsDown(VK_UP) && !IsDown(VK_DOWN) && !IsDown(VK_LEFT) &&
        !IsDown(VK_RIGHT)) {
      g_state.selectMode = false;
      InjectKey(VK_SHIFT, KeyDirection::Up);
      return 1;
    }
    return PassOn(code, message, event);
  }

  if (message == WM_KEYDOWN) {
    if (!hotDown)
      return PassOn(code, message, event);
    if (g_state.hotKeyHeld)
      return 1; // repeats of a taken press, and other keys while it is held
    if (g_state.hotKeyDeclined)
      return PassOn(code, message, event);
    if (g_state.replayGuardTick != 0 && g_state.replayGuardTick >= now)
      return PassOn(code, message, event); // the replayed key-down
    g_state.replayGuardTick = 0;
    if (SendMessageW(g_state.notifyWindow, NWM_HOTKEYPRESS, 0, 0) == 0) {
      g_state.hotKeyDeclined = true;
      return PassOn(code, message, event);
    }
    g_state.hotKeyHeld = true;
    g_state.pressTick = now;
    if (g_state.holdTimer == 0)
      g_state.holdTimer = SetTimer(g_state.notifyWindow, IDT_HOTKEYHOLD, HOLD_TIME_MS, nullptr);
    return 1;
  }

  if (!hotDown)
    g_state.hotKeyDeclined = false;
  if (g_state.holdTimer != 0) {
    // Any key's release ends the timing, so another key let go during a hold cancels the menu.
    KillTimer(g_state.notifyWindow, IDT_HOTKEYHOLD);
    g_state.holdTimer = 0;
  }
  if (hotDown || !g_state.hotKeyHeld)
    return PassOn(code, message, event);
  g_state.hotKeyHeld = false;
  if (now - g_state.pressTick >= HOLD_TIME_MS)
    return PassOn(code, message, event);
  // A short press: replay it to the application with the hook out of the chain.
  g_state.replayGuardTick = now + REPLAY_GUARD_MS;
  UnhookWindowsHookEx(g_state.hook);
  const WORD key = g_hotKey & 0xFF;
  InjectKey(key, KeyDirection::Down);
  InjectKey(key, KeyDirection::Up);
  g_state.hook = Install(g_module);
  return PassOn(code, message, event);
}

} // namespace

KeyboardHookState& HookState() { return g_state; }
WORD CurrentHotKey() { return g_hotKey; }

void ResetKeyboardHookState() {
  if (g_state.hook)
    UnhookWindowsHookEx(g_state.hook);
  g_state = KeyboardHookState{};
  g_hotKey = VK_RETURN;
  g_module = nullptr;
}

void InjectKey(WORD vk, KeyDirection direction) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = 0;
  input.ki.dwFlags = direction == KeyDirection::Up ? KEYEVENTF_KEYUP : 0;
  input.ki.time = 0;
  input.ki.dwExtraInfo = 0;
  SendInput(1, &input, sizeof(INPUT));
}

} // namespace verbalyn

using namespace verbalyn;

extern "C" {

BOOL SetKeyboardHook(HWND notifyWindow, HINSTANCE module) {
  if (g_state.hook) {
    UnhookWindowsHookEx(g_state.hook);
    g_state.hook = nullptr;
  }
  g_state.notifyWindow = notifyWindow;
  g_module = module;
  g_state.hook = Install(module);
  if (!g_state.hook) {
    DestroyKeyboardHook();
    return 0;
  }
  return 1;
}

BOOL DestroyKeyboardHook() {
  g_state.notifyWindow = nullptr;
  if (!g_state.hook)
    return 0;
  const BOOL removed = UnhookWindowsHookEx(g_state.hook);
  g_state.hook = nullptr;
  return removed;
}

WORD SetHotKey(WORD hotKey) {
  g_hotKey = hotKey;
  return hotKey;
}

BOOL IsSelectMode() { return g_state.selectMode ? 1 : 0; }

BOOL SetSelectMode(BOOL on) {
  if (on == (g_state.selectMode ? 1 : 0))
    return 1;
  g_state.selectModePending = on != 0;
  g_state.selectMode = false;
  InjectKey(VK_SHIFT, on != 0 ? KeyDirection::Down : KeyDirection::Up);
  return 1;
}

} // extern "C"
