// The modal loop.
#include "platform/modal_loop.h"

#include "platform/window_api.h"

namespace verbalyn::device {

// Asks `done` before each wait, so an element finished by the last message does not block in
// GetMessageW, and a quit keeps its exit code.
bool RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter) {
  MSG msg;
  while (!done()) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (filter && filter(msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

} // namespace verbalyn::device
