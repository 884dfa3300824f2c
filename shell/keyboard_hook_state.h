// The keyboard hook's per-process state, shared with the notify window, which owns the hold
// timer and clears `holdTimer` when the timer fires.
#pragma once

#include "platform/types.h"

namespace verbalyn {

constexpr UINT NWM_SHOWMENU = 0x0400 + 124;
constexpr UINT NWM_HOTKEYPRESS = 0x0400 + 125;
constexpr UINT_PTR IDT_HOTKEYHOLD = 501;
constexpr DWORD HOLD_TIME_MS = 800;
constexpr DWORD REPLAY_GUARD_MS = 200;

struct KeyboardHookState {
  HWND notifyWindow = nullptr;
  HHOOK hook = nullptr;
  bool hotKeyHeld = false;
  bool hotKeyDeclined = false;
  bool selectMode = false;
  bool selectModePending = false;
  DWORD pressTick = 0;
  DWORD replayGuardTick = 0;
  UINT_PTR holdTimer = 0;
};

KeyboardHookState& HookState();
// The hot key the hook watches (the word SetHotKey sets).
WORD CurrentHotKey();
// Tests: back to the state at load, with no hook and the Action key as hot key.
void ResetKeyboardHookState();

enum class KeyDirection { Down, Up };

// Sends one synthetic key event into the device's input stream.
void InjectKey(WORD vk, KeyDirection direction);

} // namespace verbalyn
