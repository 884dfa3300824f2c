// The device's kernel handles: files, searches, threads and processes share one table, so that
// CloseHandle closes any of them and a stale handle is refused rather than reused.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/types.h"

namespace verbalyn::device {

class Device;

class KernelObject {
public:
  virtual ~KernelObject() = default;
};

// An object that can be waited for: a thread or a process, done once it ended.
class WaitableObject : public KernelObject {
public:
  void Finish(DWORD code);
  // True when it ended within `milliseconds` (0xFFFFFFFF: no limit).
  bool Wait(DWORD milliseconds);
  bool ExitCode(DWORD& code);

private:
  std::mutex mutex_;
  std::condition_variable doneChanged_;
  bool done_ = false;
  DWORD exitCode_ = 259;
};

class KernelObjects {
public:
  explicit KernelObjects(Device&) {}
  HANDLE Add(std::shared_ptr<KernelObject> object);
  template <class T> std::shared_ptr<T> Find(HANDLE handle) {
    std::lock_guard guard(mutex_);
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
  }
  bool Remove(HANDLE handle);

private:
  std::mutex mutex_;
  std::map<HANDLE, std::shared_ptr<KernelObject>> objects_;
  ULONG_PTR next_ = 1;
};

KernelObjects& Kernel();

// A device path (UTF-16, either separator) as the host's UTF-8 path with '/' separators. False
// for a null or empty path or one with an unpaired surrogate.
[[nodiscard]] bool ToHostPath(LPCWSTR path, std::string& out);

} // namespace verbalyn::device
