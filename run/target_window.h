// Access to the text control of another application: finding it, telling what kind of control it
// is by its class, reading its text and selection as 8-bit text, and reading a selection through
// the clipboard. Every 8-bit text returned here is made with new[] and belongs to the caller.
#pragma once

#include "platform/types.h"

namespace verbalyn {

// Kind bits answered by ClassifyTextWindow; 0 means a window this program does not serve.
inline constexpr DWORD TWK_EDIT = 0x001;      // handled with the standard edit messages
inline constexpr DWORD TWK_INK = 0x002;       // an ink text control
inline constexpr DWORD TWK_INK_HOST = 0x004;  // ... whose parent is an ink host window
inline constexpr DWORD TWK_RICHEDIT = 0x008;  // a rich edit control: line breaks read back as CR LF
inline constexpr DWORD TWK_PASSWORD = 0x100;  // an edit control with the password style
inline constexpr DWORD TWK_SELECTION = 0x200; // the selection is not empty

// The control with the keyboard focus in the foreground application; null when there is no
// foreground window, it is gone, or it is the desktop.
HWND GetFocusedWindow();
// Kind bits from the lower-cased class name; 0 for a class outside the table or a window gone.
DWORD ClassifyTextWindow(HWND window);
// Stores the selection as the edit control reports it (16 bits each); true when it is not empty.
bool GetEditSelection(HWND window, int& start, int& end);
// The whole text as 8-bit text (the low byte of each unit; a rich edit control's CRs left out;
// a unit whose low byte is 0 ends it). Stores the WM_GETTEXTLENGTH answer through `length` when
// given. Null for an empty control or when memory runs out: the stored length tells them apart.
char* GetTargetText(HWND window, unsigned* length = nullptr);
// Whether the class is "inkx" or "richink", letter case ignored.
bool IsInkWindow(HWND window);
// The selection's text copied through the clipboard (whose content it replaces), low bytes, CRs
// left out; null when the clipboard is busy or holds no text.
char* GetSelectionViaClipboard(HWND window);

} // namespace verbalyn
