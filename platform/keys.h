// Virtual-key codes of the phone's keypad and the constants of the keyboard stream: hook ids and
// codes, SendInput records, key-event flags.
#pragma once

#include "platform/types.h"

constexpr BYTE VK_BACK = 0x08;
constexpr BYTE VK_TAB = 0x09;
constexpr BYTE VK_RETURN = 0x0D;
constexpr BYTE VK_SHIFT = 0x10;
constexpr BYTE VK_CONTROL = 0x11;
constexpr BYTE VK_MENU = 0x12;
constexpr BYTE VK_ESCAPE = 0x1B;
constexpr BYTE VK_SPACE = 0x20;
constexpr BYTE VK_PRIOR = 0x21;
constexpr BYTE VK_NEXT = 0x22;
constexpr BYTE VK_END = 0x23;
constexpr BYTE VK_HOME = 0x24;
constexpr BYTE VK_LEFT = 0x25;
constexpr BYTE VK_UP = 0x26;
constexpr BYTE VK_RIGHT = 0x27;
constexpr BYTE VK_DOWN = 0x28;
constexpr BYTE VK_DELETE = 0x2E;
constexpr BYTE VK_F1 = 0x70;
constexpr BYTE VK_F2 = 0x71;
constexpr BYTE VK_F6 = 0x75;
constexpr BYTE VK_F7 = 0x76;
constexpr BYTE VK_PACKET = 0xE7;

// The phone's own names for its keys: the two soft keys under the screen, the Back key, the
// Action key (the centre of the direction pad) and the volume keys.
constexpr BYTE VK_TSOFT1 = VK_F1;
constexpr BYTE VK_TSOFT2 = VK_F2;
constexpr BYTE VK_TBACK = VK_ESCAPE;
constexpr BYTE VK_TACTION = VK_RETURN;
constexpr BYTE VK_TVOLUMEUP = VK_F6;
constexpr BYTE VK_TVOLUMEDOWN = VK_F7;
constexpr BYTE VK_TUP = VK_UP;
constexpr BYTE VK_TDOWN = VK_DOWN;
constexpr BYTE VK_TLEFT = VK_LEFT;
constexpr BYTE VK_TRIGHT = VK_RIGHT;

// Low-level keyboard hook.
constexpr int WH_KEYBOARD_LL = 20;
constexpr int HC_ACTION = 0;
constexpr DWORD LLKHF_UP = 0x80;
constexpr DWORD LLKHF_INJECTED = 0x10;

// SendInput.
constexpr DWORD INPUT_KEYBOARD = 1;
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
constexpr DWORD KEYEVENTF_UNICODE = 0x0004;

// The bit of GetAsyncKeyState and GetKeyState that means "down".
constexpr SHORT KEY_DOWN_BIT = static_cast<SHORT>(0x8000);
