// The nested message loop every modal element runs until it is done. A WM_QUIT that arrives
// meanwhile ends the loop and is posted again for the loop outside.
#pragma once

#include <functional>

#include "platform/types.h"

namespace verbalyn::device {

// Pumps the calling thread's messages until `done` answers true. `filter` sees each message
// first and answers true when it took it. False when the loop ended because of WM_QUIT.
bool RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter = {});

} // namespace verbalyn::device
