// The set-up every dialog of the program runs on WM_INITDIALOG: a full-screen dialog with its
// soft-key bar, the Back key handed to the dialog, and text, list and edit controls stretched to
// the screen's width.
#pragma once

#include "platform/types.h"

namespace verbalyn {

enum class DialogFit { Keep, FitControls };

// Makes `dialog` full-screen above a soft-key bar made from menu-bar resource `menuBarId` of the
// program's module, and asks the bar to hand the Back key to the dialog as WM_HOTKEY. Answers the
// bar, or null when the dialog or the bar could not be set up; nothing is fitted then.
HWND InitDialogWithMenuBar(HWND dialog, UINT menuBarId, DialogFit fit);

// Stretches every "EDIT", "LISTBOX", "STATIC" and "SysListView32" child to the dialog's client
// width, keeping its left margin and leaving a right margin one pixel wider; re-attaches
// up-down spinners to their buddies. Check boxes and other classes keep their template size.
void FitDialogControls(HWND dialog);

// The Back-key convention of the dialogs that have one: a WM_HOTKEY for the Back key goes on to
// the focused control (an edit deletes a character). True when `message` was that key.
bool PassBackKeyToFocus(UINT message, WPARAM wParam, LPARAM lParam);

// Runs dialog template `templateId` of the program's module modally; answers what EndDialog gave,
// or -1 when the template is missing or the dialog cannot be made.
INT_PTR RunProgramDialog(WORD templateId, HWND owner, DLGPROC procedure, LPARAM param);

} // namespace verbalyn
