// Input text as the engine reads it: one ISO 8859-1 byte for every character received, so that
// offsets in engine text are offsets in characters of the input. Characters that ISO 8859-1
// cannot hold, and bytes that are no valid UTF-8, become spaces: they separate words.
#pragma once

#include <string>
#include <string_view>

namespace verbalyn::tools {

// Auto reads UTF-8 as long as the text is valid UTF-8, and ISO 8859-1 otherwise (editors send
// ISO 8859-1 to a plain ispell); answers then go out in the encoding the text came in.
enum class TextEncoding { Auto, Utf8, Latin1 };

class EngineTextDecoder {
public:
  explicit EngineTextDecoder(TextEncoding encoding) : encoding_(encoding) {}

  // The encoding in use: for Auto, UTF-8 until the first byte that valid UTF-8 cannot hold.
  TextEncoding Resolved() const { return encoding_ == TextEncoding::Latin1 ? encoding_ : TextEncoding::Utf8; }

  // Appends the characters of `bytes` to `out`. A UTF-8 sequence cut at the end of `bytes` is
  // kept until the next call (or Finish) completes it.
  void Decode(std::string_view bytes, std::string& out);
  // Ends the input: an incomplete sequence left over becomes one separator per byte.
  void Finish(std::string& out);

private:
  TextEncoding encoding_;
  std::string pending_;
};

// Engine text in the encoding of the output.
std::string ToOutput(std::string_view engineText, TextEncoding encoding);
// Text from the command line or a pipe line into engine text, whole; `used` (when given)
// receives the encoding it was read in.
std::string ToEngineText(std::string_view bytes, TextEncoding encoding, TextEncoding* used = nullptr);

} // namespace verbalyn::tools
