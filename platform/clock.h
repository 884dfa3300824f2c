// The device's one clock. Programs run on the host's monotonic clock; tests run on a virtual
// clock that moves only when the test advances it, so nothing in a test waits on wall time.
#pragma once

#include <atomic>
#include <chrono>

#include "platform/types.h"

namespace verbalyn::device {

class Clock {
public:
  virtual ~Clock() = default;
  // Milliseconds since the device started, wrapping at 2^32 like the tick count it backs.
  virtual DWORD Now() const = 0;
  // Virtual clocks move time forward by `ms` at once; the real clock sleeps.
  virtual void Sleep(DWORD ms) = 0;
  virtual bool IsVirtual() const = 0;
};

class RealClock final : public Clock {
public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  DWORD Now() const override;
  void Sleep(DWORD ms) override;
  bool IsVirtual() const override { return false; }

private:
  std::chrono::steady_clock::time_point start_;
};

class VirtualClock final : public Clock {
public:
  explicit VirtualClock(DWORD start = 0) : now_(start) {}
  DWORD Now() const override { return now_.load(); }
  void Sleep(DWORD ms) override { now_ += ms; }
  bool IsVirtual() const override { return true; }
  void Set(DWORD now) { now_ = now; }

private:
  std::atomic<DWORD> now_;
};

// Whether tick `a` lies at or after tick `b`, across the 32-bit wrap.
inline bool TickReached(DWORD now, DWORD due) { return static_cast<std::int32_t>(now - due) >= 0; }

} // namespace verbalyn::device
