// Whole-text conversions over the codec's steps.
#include "support/utf_codec.h"

#include <cstring>

namespace verbalyn::support {

namespace {

// Walks UTF-16 text and hands each character's UTF-8 bytes to `put`, which answers false to
// stop; false when `put` stopped or the text is malformed under `policy`.
template <class Put> bool EncodeEach(std::u16string_view utf16, Malformed policy, Put put) {
  // No increment here: the decoder's answer, 1 or 2 units, moves i. D83D DE00 is read in one step
  // as U+1F600 and put as F0 9F 98 80.
  for (std::size_t i = 0; i < utf16.size();) {
    char32_t code;
    i += DecodeUtf16(utf16, i, code);
    // Pairs are already joined, so a surrogate here is a lone one; under KeepSurrogates it goes on
    // unchanged to EncodeUtf8.
    if (IsSurrogate(code)) {
      if (policy == Malformed::Reject)
        return false;
      if (policy == Malformed::Replace)
        code = kReplacementCharacter;
    }
    char bytes[kMaxUtf8SequenceLength];
    if (!put(bytes, EncodeUtf8(code, bytes)))
      return false;
  }
  return true;
}

} // namespace

bool AppendUtf16ToUtf8(std::u16string_view utf16, Malformed policy, std::string& out) {
  // A lower bound, since each unit yields at least one byte; other text than ASCII may grow the
  // string further.
  out.reserve(out.size() + utf16.size());
  return EncodeEach(utf16, policy, [&](const char* bytes, std::size_t length) {
    out.append(bytes, length);
    return true;
  });
}

bool AppendUtf8ToUtf16(std::string_view utf8, Malformed policy, std::u16string& out) {
  // Enough for the whole result: no sequence gives more units than it has bytes.
  out.reserve(out.size() + utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t code;
    const std::size_t length = DecodeUtf8(utf8, i, code, policy);
    if (length == 0) {
      if (policy != Malformed::Replace)
        return false;
      out.push_back(static_cast<char16_t>(kReplacementCharacter));
      // Skips one byte only, so that a good character after a broken sequence is kept: E2 82 41
      // gives U+FFFD twice, then A.
      ++i;
      continue;
    }
    AppendUtf16(code, out);
    i += length;
  }
  return true;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16, Malformed policy) {
  std::string out;
  if (!AppendUtf16ToUtf8(utf16, policy, out))
    return std::nullopt;
  return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8, Malformed policy) {
  std::u16string out;
  if (!AppendUtf8ToUtf16(utf8, policy, out))
    return std::nullopt;
  return out;
}

std::optional<std::size_t> Utf16ToUtf8(std::u16string_view utf16, Malformed policy, std::span<char> out) {
  std::size_t written = 0;
  const bool whole = EncodeEach(utf16, policy, [&](const char* bytes, std::size_t length) {
    // written never exceeds out.size(), so the subtraction cannot wrap. A character that does not
    // fit is left out whole, never split.
    if (out.size() - written < length)
      return false;
    std::memcpy(out.data() + written, bytes, length);
    written += length;
    return true;
  });
  if (!whole)
    return std::nullopt;
  return written;
}

bool IsValidUtf8(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t code;
    // Reject also refuses encoded surrogates, so ED A0 80 is invalid; empty text is valid.
    const std::size_t length = DecodeUtf8(utf8, i, code, Malformed::Reject);
    if (length == 0)
      return false;
    i += length;
  }
  return true;
}

bool IsValidUtf16(std::u16string_view utf16) {
  for (std::size_t i = 0; i < utf16.size();) {
    char32_t code;
    i += DecodeUtf16(utf16, i, code);
    if (IsSurrogate(code))
      return false;
  }
  return true;
}

} // namespace verbalyn::support
