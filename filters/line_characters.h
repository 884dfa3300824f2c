// The small questions about characters of a line that every filter asks, and blanking a range.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

namespace verbalyn::filters {

inline bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
inline bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

inline bool IsBlankLine(std::span<const char> line) { return std::all_of(line.begin(), line.end(), IsLineSpace); }

// Spaces over [from, to), both clamped to the text.
inline void BlankRange(std::span<char> text, std::size_t from, std::size_t to) {
  to = std::min(to, text.size());
  if (from < to)
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to),
              ' ');
}

} // namespace verbalyn::filters
