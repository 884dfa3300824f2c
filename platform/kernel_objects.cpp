// The kernel handle table and device paths.
#include "platform/kernel_objects.h"

#include "platform/device_state.h"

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

bool WaitableObject::ExitCode(DWORD &code) {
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

KernelObjects &Kernel() { return ServiceOf<KernelObjects>(Device::Get()); }

// One character in UTF-8.
static void AppendUtf8(char32_t code, std::string &out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(code, out);
  }
  return out;
}

bool ToHostPath(LPCWSTR path, std::string &out) {
  out.clear();
  if (path == nullptr || path[0] == 0)
    return false;
  for (std::size_t i = 0; path[i] != 0; ++i) {
    char32_t code = path[i];
    if (code >= 0xD800 && code < 0xDC00) {
      if (path[i + 1] < 0xDC00 || path[i + 1] >= 0xE000)
        return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (path[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xDC00 && code < 0xE000) {
      return false;
    }
    if (code == u'\\')
      code = u'/';
    AppendUtf8(code, out);
  }
  return true;
}

std::u16string FromHostPath(const std::string &path) {
  std::u16string out;
  for (std::size_t i = 0; i < path.size();) {
    const auto c = static_cast<unsigned char>(path[i]);
    char32_t code = c;
    std::size_t extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    if (c >= 0x80)
      code = c & (extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07);
    ++i;
    for (std::size_t k = 0; k < extra && i < path.size(); ++k, ++i)
      code = (code << 6) | (static_cast<unsigned char>(path[i]) & 0x3F);
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

} // namespace verbalyn::device
