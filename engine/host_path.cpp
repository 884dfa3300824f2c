// UTF-16 to UTF-8 for file names; nothing is allocated.
#include "engine/host_path.h"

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
  if (length == 0 || length >= SC_MAX_PATH)
    return false;
  std::size_t o = 0;
  for (std::size_t i = 0; i < length; ++i) {
    char32_t c = path[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= length || path[i + 1] < 0xDC00 || path[i + 1] > 0xDFFF)
        return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (path[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    if (c < 0x80) {
      out.bytes[o++] = static_cast<char>(c);
    } else if (c < 0x800) {
      out.bytes[o++] = static_cast<char>(0xC0 | (c >> 6));
      out.bytes[o++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out.bytes[o++] = static_cast<char>(0xE0 | (c >> 12));
      out.bytes[o++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out.bytes[o++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out.bytes[o++] = static_cast<char>(0xF0 | (c >> 18));
      out.bytes[o++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out.bytes[o++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out.bytes[o++] = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out.bytes[o] = 0;
  return true;
}

} // namespace verbalyn
