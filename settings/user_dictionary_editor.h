// The user dictionary editor: the lines of one user dictionary file in a sorted list, words added
// and deleted by hand, and the file rewritten on "Done" after a change.
#pragma once

#include "platform/types.h"

namespace verbalyn {

// Runs dialog 173 on the file at `path` (up to 259 units), owned by `owner`. A file that is missing
// or cannot be read opens as an empty list. The file is written only on "Done" after a change, as
// a new file renamed over the old one: when that fails the old file is left as it was, message 155
// names the path, and the editor stays open. True when the editor ended with "Done".
bool ShowUserDictionaryEditor(LPCWSTR path, HWND owner);

} // namespace verbalyn
