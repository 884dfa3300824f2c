// Decoding UTF-8 into one engine byte a character.
#include "tools/verbalyn/engine_text.h"

#include "tools/verbalyn/text_encoding.h"

namespace verbalyn::tools {

namespace {

// Length of the UTF-8 sequence that starts with `lead`, or 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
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

} // namespace

void EngineTextDecoder::Decode(std::string_view bytes, std::string& out) {
  if (encoding_ == WordListEncoding::Latin1) {
    out.append(bytes);
    return;
  }
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(bytes);
    bytes = joined;
    pending_.clear();
  }
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(lead);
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
    std::string latin1;
    if (i + length <= bytes.size() && Utf8ToLatin1(bytes.substr(i, length), latin1)) {
      out += latin1;
      i += length;
      continue;
    }
    // A valid character beyond U+00FF is one separator; a broken sequence is one per byte.
    std::size_t valid = 1;
    while (valid < length && i + valid < bytes.size() && (static_cast<unsigned char>(bytes[i + valid]) & 0xC0) == 0x80)
      ++valid;
    if (valid == length) {
      out.push_back(' ');
      i += length;
    } else {
      out.push_back(' ');
      ++i;
    }
  }
}

void EngineTextDecoder::Finish(std::string& out) {
  out.append(pending_.size(), ' ');
  pending_.clear();
}

std::string ToOutput(std::string_view engineText, WordListEncoding encoding) {
  return encoding == WordListEncoding::Utf8 ? Latin1ToUtf8(engineText) : std::string(engineText);
}

std::string ToEngineText(std::string_view bytes, WordListEncoding encoding) {
  EngineTextDecoder decoder(encoding);
  std::string out;
  decoder.Decode(bytes, out);
  decoder.Finish(out);
  return out;
}

} // namespace verbalyn::tools
