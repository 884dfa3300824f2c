// The host's clock behind the device's tick count.
#include "platform/clock.h"

#include <thread>

namespace verbalyn::device {

DWORD RealClock::Now() const {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void RealClock::Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace verbalyn::device
