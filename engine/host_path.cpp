// UTF-16 to UTF-8 for file names; nothing is allocated.
#include "engine/host_path.h"

#include "support/utf_codec.h"

namespace verbalyn {

std::size_t Utf16Length(const char16_t* text, std::size_t limit) {
  std::size_t n = 0;
  while (n < limit && text[n] != 0)
    ++n;
  return n;
}

bool ToHostPath(const char16_t* path, HostPath& out) {
  if (path == nullptr)
    return false;
  const std::size_t length = Utf16Length(path, SC_MAX_PATH);
  // Utf16Length answers the limit when it meets no NUL, so equality here means a path too long to
  // fit with its terminator.
  if (length == 0 || length >= SC_MAX_PATH)
    return false;
  // The span leaves out the last byte, so the NUL stored at index *written fits even when the name
  // fills the rest.
  const auto written = support::Utf16ToUtf8({path, length}, support::Malformed::Reject,
                                            std::span(out.bytes, sizeof out.bytes - 1));
  if (!written)
    return false;
  out.bytes[*written] = 0;
  return true;
}

} // namespace verbalyn
