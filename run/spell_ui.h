// The checking user interface that the module offers any program: spell-check one of its edit
// controls with the correction menus, paste a text, the spelling options and the languages.
// C linkage, so that a program written in C can call them by these names.
#pragma once

#include "engine/verbalyn_engine.h"
#include "platform/types.h"

extern "C" {

// Checks the target's text with the correction menus; the "completed" message goes to `owner`
// whatever the run gave, unless the user cancelled. False only when no run could be made.
VERBALYN_EXPORT BOOL SpellUI_SpellCheck(HWND target, HWND owner);
// As SpellUI_SpellCheck, answering whether the run could start and was not cancelled; flag 0x1
// leaves out the "completed" message, which is shown only after a run that could start.
VERBALYN_EXPORT BOOL SpellUI_SpellCheckEx(HWND target, HWND owner, DWORD flags);
// Pastes `text` over the window's selection through the clipboard, which keeps the text. Always
// true; a null text, a busy clipboard or no memory paste nothing.
VERBALYN_EXPORT BOOL SpellUI_InsertText(HWND window, LPCWSTR text, BOOL unused);
// Shows the spelling options dialog over the process's settings, owned by `owner`. True whether
// the person confirmed or cancelled.
VERBALYN_EXPORT BOOL SpellUI_OptionsDialog(HWND owner);
// Re-reads the settings from the registry: 1, or 0 when the settings key does not exist.
VERBALYN_EXPORT int SpellUI_LoadConfig();
// Copies the current language's user dictionary path into `buffer`, which holds 260 units.
VERBALYN_EXPORT void SpellUI_GetUserDictName(LPWSTR buffer);
VERBALYN_EXPORT int SpellUI_ShowMainDialog();
// Makes the language with that display name (letter case ignored) current; false if none has it.
VERBALYN_EXPORT BOOL SpellUI_SelectLanguage(LPCWSTR name);
// Appends an "<option>" element per language to the terminated text in `buffer` ("<option
// selected>" for the current one); the caller provides the room.
VERBALYN_EXPORT void SpellUI_AppendLanguages(LPWSTR buffer);
// The host program's clipboard mode: stored, answered, not kept past the process.
VERBALYN_EXPORT void SpellUI_UseClipboard(int use);
VERBALYN_EXPORT int SpellUI_IsUsingClipboard();

} // extern "C"
