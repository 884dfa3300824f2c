// A text picture of the device's window tree, for tests and debugging: one line per window,
// children indented under their parent in z-order.
#pragma once

#include <string>

#include "platform/types.h"

namespace verbalyn::device {

// Each line: class, id, text in quotes (UTF-8, control characters escaped), the selection of
// edit controls, the items and the current one of list boxes, the check of buttons, "hidden" for a window
// that is not visible, and "focus" for the focus window. `root` null dumps every top-level
// window, topmost first.
std::string DumpWindowTree(HWND root = nullptr);

} // namespace verbalyn::device
