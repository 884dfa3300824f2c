// The program's message boxes: every text from the module's string table by number, an empty
// caption, and the box kept in front of every other window.
#pragma once

#include "platform/types.h"

namespace verbalyn {

// Flags the program shows its messages with.
inline constexpr UINT kWarningBox = 0x30;  // exclamation mark, OK
inline constexpr UINT kQuestionBox = 0x24; // question mark, Yes and No
inline constexpr UINT kInfoBox = 0x40;     // information, OK

// Capacities in UTF-16 units, terminator included.
inline constexpr int kMessageCapacity = 260;
inline constexpr int kFormattedMessageCapacity = 520;
inline constexpr int kCaptionCapacity = 20;

// Shows string `stringId` (empty when the table has no such string) with `flags` plus
// MB_SETFOREGROUND and MB_TOPMOST; answers the box's answer (IDOK, IDYES, IDNO).
int ShowMessage(HWND owner, UINT stringId, UINT flags);
// As ShowMessage, with `text` in the string's "%s" place. A message that would not fit its 519
// units has `text` shortened, ending in "...", so that the words around it stay whole.
int ShowMessageWithText(HWND owner, UINT stringId, LPCWSTR text, UINT flags);

} // namespace verbalyn
