// The kernel handle table and device paths.
#include "platform/kernel_objects.h"

#include <algorithm>

#include "platform/device_state.h"
#include "support/utf_codec.h"

namespace verbalyn::device {

void WaitableObject::Finish(DWORD code) {
  std::lock_guard guard(mutex_);
  exitCode_ = code;
  done_ = true;
  doneChanged_.notify_all();
}

bool WaitableObject::Wait(DWORD milliseconds) {
  std::unique_lock lock(mutex_);
  if (milliseconds == 0xFFFFFFFF) {
    doneChanged_.wait(lock, [&] { return done_; });
    return true;
  }
  return doneChanged_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return done_; });
}

bool WaitableObject::ExitCode(DWORD& code) {
  std::lock_guard guard(mutex_);
  code = exitCode_;
  return true;
}

HANDLE KernelObjects::Add(std::shared_ptr<KernelObject> object) {
  std::lock_guard guard(mutex_);
  HANDLE handle = reinterpret_cast<HANDLE>((next_++) << 4);
  objects_[handle] = std::move(object);
  return handle;
}

bool KernelObjects::Remove(HANDLE handle) {
  std::shared_ptr<KernelObject> object;
  {
    std::lock_guard guard(mutex_);
    auto it = objects_.find(handle);
    if (it == objects_.end())
      return false;
    object = std::move(it->second);
    objects_.erase(it);
  }
  return true; // `object` closes here, outside the table's lock
}

KernelObjects& Kernel() { return ServiceOf<KernelObjects>(Device::Get()); }

bool ToHostPath(LPCWSTR path, std::string& out) {
  out.clear();
  if (path == nullptr || path[0] == 0)
    return false;
  // On failure `out` keeps what came before the surrogate, as callers that ignore the answer
  // have always had it.
  const bool converted = support::AppendUtf16ToUtf8(path, support::Malformed::Reject, out);
  std::replace(out.begin(), out.end(), '\\', '/'); // no byte of a longer sequence is a backslash
  return converted;
}

} // namespace verbalyn::device
