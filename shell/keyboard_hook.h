// The device-wide keyboard hook: a long press of the hot key in a served text control opens the
// notify window's menu, a short press is replayed to the application, and select mode holds a
// synthetic Shift down while arrows extend the selection. C linkage, so that other programs can
// call these by name.
#pragma once

#include "engine/verbalyn_engine.h"
#include "platform/types.h"

extern "C" {

// Installs the hook, reporting to `notifyWindow`; a hook already installed is removed first.
// 1 when installed; 0 when the device refuses hooks, and the window is forgotten then.
VERBALYN_EXPORT BOOL SetKeyboardHook(HWND notifyWindow, HINSTANCE module);
// Forgets the window and removes the hook: the removal's result, 0 when no hook was installed.
VERBALYN_EXPORT BOOL DestroyKeyboardHook();
// The hot key from the next key event on; answers `hotKey`.
VERBALYN_EXPORT WORD SetHotKey(WORD hotKey);
VERBALYN_EXPORT BOOL IsSelectMode();
// Turning select mode on injects a Shift key-down and takes effect when the hook sees it; turning
// it off releases Shift at once. Nothing happens when `on` equals the current mode as a value.
VERBALYN_EXPORT BOOL SetSelectMode(BOOL on);

} // extern "C"
