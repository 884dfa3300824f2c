// The hidden notify window: it answers the keyboard hook, times the long press, opens the command
// menu next to the caret of the focused text control and carries out the chosen command.
#pragma once

#include "platform/types.h"

namespace verbalyn {

inline constexpr const char16_t* kNotifyClassName = u"VerbalynNotifyClass";

// The process's notify window and what belongs to it.
struct NotifyWindow {
  HINSTANCE module = nullptr;
  HWND window = nullptr;
  HWND menuBar = nullptr;
  bool menuBusy = false;
};
NotifyWindow& Notify();

LRESULT NotifyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Carries out one command of the long-press menu on `target` (which may be null or gone).
void RunCommand(HWND notifyWindow, UINT command, HWND target);

// The program's entry in two halves, so that the device can run the steps before the message loop
// and then the loop. `Started` is false when the program ends at once (another copy runs, or the
// window or the hook could not be made) with `exitCode`.
struct ShellStart {
  bool started = false;
  int exitCode = 0;
};
ShellStart StartShell(HINSTANCE instance, LPCWSTR commandLine);
// Runs until WM_QUIT, removes the hook and answers the quit message's code.
int RunShellLoop();

// Tests: the shell's process-wide state back to how it is at load.
void ResetShellState();

} // namespace verbalyn
