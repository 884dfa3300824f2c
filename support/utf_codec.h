// UTF-8, UTF-16 and code points: the one codec of the tree. Every conversion names what it does
// with malformed input, because the callers differ: a file name must convert exactly or not at
// all, a name the device stored must come back as it was, text for a person may show U+FFFD.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace verbalyn::support {

// What a conversion does with input that is no well-formed text. Malformed UTF-8 is a byte that
// begins no sequence (a stray continuation byte, C0, C1, F5 to FF), a truncated sequence, an
// overlong form, a code point above U+10FFFF, or an encoded surrogate; malformed UTF-16 is a lone
// surrogate.
enum class Malformed {
  // The conversion fails.
  Reject,
  // U+FFFD stands in: for each UTF-8 byte that begins no well-formed sequence (the next byte is
  // read afresh), and for each lone UTF-16 surrogate.
  Replace,
  // Lone surrogates pass as they are, so that any UTF-16 text survives a trip through UTF-8: a
  // lone surrogate is written as the three bytes of its code point (as WTF-8 does), and such
  // three bytes read back as that unit, also when two of them make a pair. Anything else that
  // is malformed fails, as with Reject.
  KeepSurrogates,
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;
// A UTF-8 sequence takes at most this many bytes.
inline constexpr std::size_t kMaxUtf8SequenceLength = 4;

constexpr bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }
constexpr bool IsHighSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }

// Length of the UTF-8 sequence that `lead` begins (1 to 4), or 0 for a byte that begins none.
constexpr std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;
}

// Decodes the UTF-8 sequence at text[at] (at < text.size()). Answers its length in bytes with
// `code` set, or 0 when no well-formed sequence begins there; an encoded surrogate is
// well-formed under KeepSurrogates only. `code` is unspecified after a 0.
inline std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& code, Malformed policy) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  const std::size_t length = Utf8SequenceLength(lead);
  if (length == 0 || text.size() - at < length)
    return 0;
  code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80)
      return 0;
    code = (code << 6) | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > kLastCodePoint)
    return 0;
  if (IsSurrogate(code) && policy != Malformed::KeepSurrogates)
    return 0;
  return length;
}

// Writes `code` (at most U+10FFFF; a surrogate code point takes three bytes) as UTF-8 to `out`;
// answers the bytes written.
constexpr std::size_t EncodeUtf8(char32_t code, char (&out)[kMaxUtf8SequenceLength]) {
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (code >> 18));
  out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (code & 0x3F));
  return 4;
}

// Appends `code` as EncodeUtf8 writes it.
inline void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
    return;
  }
  char bytes[kMaxUtf8SequenceLength];
  out.append(bytes, EncodeUtf8(code, bytes));
}

// Decodes the UTF-16 character at text[at] (at < text.size()): answers 2 for a surrogate pair,
// else 1 with `code` the unit itself, a lone surrogate included.
constexpr std::size_t DecodeUtf16(std::u16string_view text, std::size_t at, char32_t& code) {
  code = text[at];
  if (IsHighSurrogate(code) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    code = 0x10000 + ((code - 0xD800) << 10) + (text[at + 1] - 0xDC00);
    return 2;
  }
  return 1;
}

// Appends `code` (at most U+10FFFF; a surrogate code point as its own unit) as UTF-16.
inline void AppendUtf16(char32_t code, std::u16string& out) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
    return;
  }
  code -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// Whole texts. The Append forms add to `out`; on failure `out` holds the conversion of the
// input before its first malformed part. The others answer nothing on failure. Under Replace,
// and from UTF-16 under KeepSurrogates, they cannot fail.
[[nodiscard]] bool AppendUtf16ToUtf8(std::u16string_view utf16, Malformed policy, std::string& out);
[[nodiscard]] bool AppendUtf8ToUtf16(std::string_view utf8, Malformed policy, std::u16string& out);
[[nodiscard]] std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16, Malformed policy);
[[nodiscard]] std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8, Malformed policy);

// UTF-16 to UTF-8 into a caller's buffer, nothing allocated; no terminator is written. Answers
// the bytes written, or nothing when the text is malformed under `policy` or does not fit (what
// was written until then stays). Three bytes for each unit of the text always fit.
[[nodiscard]] std::optional<std::size_t> Utf16ToUtf8(std::u16string_view utf16, Malformed policy,
                                                     std::span<char> out);

// Whether the text is well-formed: UTF-8 as Reject reads it, UTF-16 without a lone surrogate.
bool IsValidUtf8(std::string_view utf8);
bool IsValidUtf16(std::u16string_view utf16);

} // namespace verbalyn::support
