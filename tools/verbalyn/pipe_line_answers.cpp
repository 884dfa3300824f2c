// One line's answers, in the engine's pieces.
#include "tools/verbalyn/pipe_line_answers.h"

#include "engine/char_classes.h"

namespace verbalyn::tools {

// Cuts one line's text into pieces for the engine and writes the answers in the order of the
// tokens. Feed gathers text until a piece's end is certain, collects its misspellings and hands
// both to Answer, which finds the token starts itself. inToken_ lasts between calls, so a token
// split over chunks gets one answer. An object serves one line, and its last Feed must have ended
// true, or held text stays unanswered.
void PipeLineAnswers::Feed(std::string_view text, bool ended) {
  text_.append(text);
  std::size_t start = 0;
  for (;;) {
    if (skipping_) {
      const std::size_t end = TokenEnd(text_, start);
      Answer(std::string_view(text_).substr(start, end - start), base_ + start, {});
      start = end;
      if (start == text_.size() && !ended)
        break; // the long token goes on
      skipping_ = false;
    }
    if (start == text_.size())
      break;
    // A piece ends where it would in the whole line: that needs a piece and one character more.
    if (!ended && text_.size() - start <= kMaxEnginePiece + 1)
      break;
    const std::size_t end = PieceEnd(text_, start);
    // No place to cut was found, so the token is too long for the engine; the next round passes it
    // with no misspellings, which answers it as correct.
    if (end == start) {
      skipping_ = true;
      continue;
    }
    const std::string_view piece = std::string_view(text_).substr(start, end - start);
    misspelled_.clear();
    speller_.Check(piece, [&](const Misspelling& m) { misspelled_.push_back(m); });
    Answer(piece, base_ + start, misspelled_);
    start = end;
  }
  // With base_ 100 and start 40, the next character held is number 140 of the line.
  text_.erase(0, start);
  base_ += start;
}

void PipeLineAnswers::Answer(std::string_view chunk, std::size_t base,
                             const std::vector<Misspelling>& misspelled) {
  std::size_t nextMiss = 0;
  for (std::size_t i = 0; i < chunk.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(chunk[i]);
    const std::uint8_t cls = CharClassTable[c];
    if (inToken_) {
      if (c != 0 && (cls & CC_TEXT))
        continue;
      inToken_ = false;
    }
    if (c == 0 || !(cls & CC_WORD) || (cls & CC_JOINER))
      continue;
    inToken_ = true;
    // misspelled must be in ascending order: nextMiss moves on only at a match, so an entry that
    // is no token start would hold back those after it.
    if (nextMiss < misspelled.size() && misspelled[nextMiss].offset == i) {
      const Misspelling& m = misspelled[nextMiss++];
      const std::string_view word = chunk.substr(m.offset, m.length);
      const std::vector<std::string> suggestions = speller_.Suggest(word);
      if (suggestions.empty()) {
        out_ << "# " << ToOutput(word, encoding_) << " " << base + m.offset << "\n";
      } else {
        out_ << "& " << ToOutput(word, encoding_) << " " << suggestions.size() << " " << base + m.offset
             << ":";
        for (std::size_t s = 0; s < suggestions.size(); ++s)
          out_ << (s == 0 ? " " : ", ") << ToOutput(suggestions[s], encoding_);
        out_ << "\n";
      }
    } else if (!terse_) {
      out_ << "*\n";
    }
  }
}

} // namespace verbalyn::tools
