// The ispell pipe's answers to one line of text, which may come in pieces as a long line streams
// in: one answer for every token the engine's scan finds, offsets in characters of the whole line.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/verbalyn/engine_text.h"
#include "tools/verbalyn/speller.h"

namespace verbalyn::tools {

class PipeLineAnswers {
public:
  // Answers go to `out` with words in `encoding`; `terse` leaves out the answers for correct words.
  PipeLineAnswers(Speller& speller, std::ostream& out, TextEncoding encoding, bool terse)
      : speller_(speller), out_(out), encoding_(encoding), terse_(terse) {}

  // Takes the next engine text of the line; `ended` with its last. The text is checked in the
  // same pieces as a line held whole would be, so the answers do not depend on how it arrives;
  // what is held meanwhile stays under two of the engine's pieces.
  void Feed(std::string_view text, bool ended);

private:
  // Answers every token that begins in `chunk`, which starts `base` characters into the line; a
  // token's start that `misspelled` (offsets in `chunk`) names gets its misspelling's answer.
  void Answer(std::string_view chunk, std::size_t base, const std::vector<Misspelling>& misspelled);

  Speller& speller_;
  std::ostream& out_;
  TextEncoding encoding_;
  bool terse_;
  std::string text_;      // received and not yet answered
  std::size_t base_ = 0;  // where text_ begins in the line
  bool inToken_ = false;  // the answered text ends inside a token
  bool skipping_ = false; // inside a token longer than a piece, which the engine accepts whole
  std::vector<Misspelling> misspelled_;
};

} // namespace verbalyn::tools
