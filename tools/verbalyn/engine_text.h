// Input text as the engine reads it: one ISO 8859-1 byte for every character received, so that
// offsets in engine text are offsets in characters of the input. Characters that ISO 8859-1
// cannot hold, and bytes that are no valid UTF-8, become spaces: they separate words.
#pragma once

#include <string>
#include <string_view>

#include "tools/verbalyn/word_list_file.h"

namespace verbalyn::tools {

class EngineTextDecoder {
public:
  explicit EngineTextDecoder(WordListEncoding encoding) : encoding_(encoding) {}

  // Appends the characters of `bytes` to `out`. A UTF-8 sequence cut at the end of `bytes` is
  // kept until the next call (or Finish) completes it.
  void Decode(std::string_view bytes, std::string& out);
  // Ends the input: an incomplete sequence left over becomes one separator per byte.
  void Finish(std::string& out);

private:
  WordListEncoding encoding_;
  std::string pending_;
};

// Engine text in the encoding of the output.
std::string ToOutput(std::string_view engineText, WordListEncoding encoding);
// Text from the command line or a pipe command into engine text, whole.
std::string ToEngineText(std::string_view bytes, WordListEncoding encoding);

} // namespace verbalyn::tools
