// Decoding UTF-8 into one engine byte a character.
#include "tools/verbalyn/engine_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "support/utf_codec.h"
#include "tools/verbalyn/text_encoding.h"

namespace verbalyn::tools {

void EngineTextDecoder::Decode(std::string_view bytes, std::string& out) {
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(bytes);
    bytes = joined;
    pending_.clear();
  }
  if (encoding_ == TextEncoding::Auto) {
    // Decide at the first byte above 0x7F, on a window of the text behind it that does not end
    // in a sequence cut by the block boundary.
    std::size_t first = 0;
    while (first < bytes.size() && static_cast<unsigned char>(bytes[first]) < 0x80)
      ++first;
    if (first < bytes.size()) {
      std::size_t end = std::min(bytes.size(), first + 4096);
      for (std::size_t back = 1; back <= 3 && end - back >= first; ++back) {
        const std::size_t length = support::Utf8SequenceLength(static_cast<unsigned char>(bytes[end - back]));
        if (length > 1) {
          if (length > back)
            end -= back;
          break;
        }
      }
      if (end == first) { // nothing but the start of a cut sequence: wait for more
        out.append(bytes.substr(0, first));
        pending_.assign(bytes.substr(first));
        return;
      }
      encoding_ =
          support::IsValidUtf8(bytes.substr(first, end - first)) ? TextEncoding::Utf8 : TextEncoding::Latin1;
    }
  }
  if (encoding_ != TextEncoding::Utf8) {
    out.append(bytes); // ISO 8859-1, or Auto text that is still plain ASCII
    return;
  }
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) { // most text is ASCII: copy the whole run at once
      std::size_t run = i + 1;
      for (std::uint64_t eight; run + 8 <= bytes.size(); run += 8) {
        std::memcpy(&eight, bytes.data() + run, 8);
        if (eight & 0x8080808080808080ull)
          break;
      }
      while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
        ++run;
      out.append(bytes.substr(i, run - i));
      i = run;
      continue;
    }
    const std::size_t length = support::Utf8SequenceLength(lead);
    if (length == 0) {
      out.push_back(' ');
      ++i;
      continue;
    }
    if (i + length > bytes.size()) {
      // Possibly cut by the block boundary: decide when the rest arrives.
      bool continuing = true;
      for (std::size_t k = i + 1; k < bytes.size(); ++k)
        continuing = continuing && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80;
      if (continuing) {
        pending_.assign(bytes.substr(i));
        return;
      }
    }
    // U+0080 to U+00FF are the two-byte sequences led by C2 and C3.
    const unsigned char next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    if (length == 2 && lead <= 0xC3 && (next & 0xC0) == 0x80) {
      out.push_back(static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F)));
      i += 2;
      continue;
    }
    // A valid character beyond U+00FF is one separator; a broken sequence is one per byte.
    std::size_t valid = 1;
    while (valid < length && i + valid < bytes.size() &&
           (static_cast<unsigned char>(bytes[i + valid]) & 0xC0) == 0x80)
      ++valid;
    out.push_back(' ');
    i += valid == length && support::IsValidUtf8(bytes.substr(i, length)) ? length : 1;
  }
}

void EngineTextDecoder::Finish(std::string& out) {
  if (encoding_ == TextEncoding::Auto && !pending_.empty()) {
    encoding_ = TextEncoding::Latin1; // a sequence cut by the end of the text is no UTF-8
    out += pending_;
  } else {
    out.append(pending_.size(), ' ');
  }
  pending_.clear();
}

std::string ToOutput(std::string_view engineText, TextEncoding encoding) {
  return encoding == TextEncoding::Latin1 ? std::string(engineText) : Latin1ToUtf8(engineText);
}

std::string ToEngineText(std::string_view bytes, TextEncoding encoding, TextEncoding* used) {
  if (encoding == TextEncoding::Auto)
    encoding = support::IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
  if (used != nullptr)
    *used = encoding;
  EngineTextDecoder decoder(encoding);
  std::string out;
  decoder.Decode(bytes, out);
  decoder.Finish(out);
  return out;
}

} // namespace verbalyn::tools
