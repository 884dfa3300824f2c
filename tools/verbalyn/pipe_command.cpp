// `verbalyn pipe` (and `-a`): the ispell pipe protocol, as editors speak it. One answer a word
// of each input line, then a blank line:
//   *                      the word is correct (not in terse mode)
//   & word count offset: s1, s2, ...   misspelled, with suggestions
//   # word offset          misspelled, nothing to suggest
// Offsets count characters of the line as received, from 0, a leading ^ included. Lines that
// begin with * & @ # ! % + - ~ are commands; ^ makes the rest of a line plain text. Markup (the
// command line's mode, or TeX between + and -) is blanked before a line is checked, its state
// carried from line to line. A line of any length is answered in bounded memory: a long one is
// checked as it streams in.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "filters/markup_filter.h"
#include "support/utf_codec.h"
#include "tools/verbalyn/check_commands.h"
#include "tools/verbalyn/engine_text.h"
#include "tools/verbalyn/exit_codes.h"
#include "tools/verbalyn/pipe_line_answers.h"
#include "tools/verbalyn/standard_streams.h"

namespace verbalyn::tools {

namespace {

// Lines are read in pieces of this many bytes, and held whole up to kWholeLine.
constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr std::size_t kWholeLine = 4 * kPieceBytes;

// The next bytes of the line being read, at most kPieceBytes; `ended` when they end it (its '\n'
// not included). False when the input has ended before them.
bool ReadPiece(std::istream& in, std::string& piece, bool& ended) {
  piece.resize(kPieceBytes + 1);
  in.getline(piece.data(), static_cast<std::streamsize>(piece.size()));
  const auto extracted = static_cast<std::size_t>(in.gcount());
  if (in.eof()) { // a last line without its line end
    piece.resize(extracted);
    ended = true;
    return extracted > 0;
  }
  if (!in.fail()) { // up to and with the line's end
    piece.resize(extracted - 1);
    ended = true;
    return true;
  }
  if (in.bad())
    return false;
  in.clear(); // the piece is full and the line goes on
  piece.resize(extracted);
  ended = false;
  return true;
}

bool IsCommand(char first) { return first != 0 && std::strchr("*&@#!%+-~", first) != nullptr; }

// The encoding a text line is read in: Auto becomes UTF-8 where the bytes are valid UTF-8 (a
// sequence cut at the end of a line that goes on excepted), ISO 8859-1 otherwise.
TextEncoding LineEncoding(std::string_view bytes, bool whole, TextEncoding asked) {
  if (asked != TextEncoding::Auto)
    return asked;
  for (std::size_t cut = 0; cut <= (whole ? 0 : 3) && cut <= bytes.size(); ++cut) {
    if (support::IsValidUtf8(bytes.substr(0, bytes.size() - cut)))
      return TextEncoding::Utf8;
  }
  return TextEncoding::Latin1;
}

std::string LowerAscii(std::string word) {
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 0x20);
  }
  return word;
}

} // namespace

std::string IspellBanner() {
  return std::string("@(#) International Ispell Version 3.1.20 (but really Verbalyn ") + VerbalynVersion() +
         ")";
}

int RunPipe(const CheckOptions& options, std::istream& in, std::ostream& out) {
  Speller speller;
  std::string error;
  if (!speller.Open(options.speller, error)) {
    StandardError() << "verbalyn: " << error << "\n";
    return kExitTrouble;
  }
  // No word about an unusable commonness file here: editors read standard error with the
  // answers, and Emacs refuses a banner that comes with another line in one read.
  out << IspellBanner() << "\n" << std::flush;
  bool terse = false;
  bool saveFailed = false;
  // + turns TeX on, - off again: back to the command line's mode, or text where that was TeX.
  const filters::MarkupMode givenMode = options.markup.value_or(filters::MarkupMode::Text);
  const filters::MarkupMode offMode =
      givenMode == filters::MarkupMode::Tex ? filters::MarkupMode::Text : givenMode;
  filters::MarkupMode mode = givenMode;
  std::unique_ptr<filters::MarkupFilter> filter = filters::MakeMarkupFilter(mode);
  auto switchTo = [&](filters::MarkupMode next) {
    if (next != mode)
      filter = filters::MakeMarkupFilter(mode = next);
  };
  std::string piece;
  bool ended = false;
  while (ReadPiece(in, piece, ended)) {
    const char command = piece.empty() ? 0 : piece[0];
    if (IsCommand(command)) {
      std::string line = piece;
      while (!ended && ReadPiece(in, piece, ended))
        if (line.size() < kWholeLine)
          line += piece; // what follows a command's first bytes cannot be a word
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      const std::string argument = line.size() > 1 ? ToEngineText(line.substr(1), options.encoding) : "";
      // The protocol answers no command: a line of ours on standard output would be read as the
      // answer to the next line. A save that fails is told on standard error and in the exit
      // code (and tried again at the end); an add that fails shows when the word is checked.
      switch (command) {
      case '*': // add to the user dictionary
        if (!argument.empty())
          static_cast<void>(speller.AddToUserDictionary(argument));
        break;
      case '&': // add in lower case
        if (!argument.empty())
          static_cast<void>(speller.AddToUserDictionary(LowerAscii(argument)));
        break;
      case '@': // accept for this session
        if (!argument.empty())
          speller.Ignore(argument);
        break;
      case '#':
        if (speller.HasUserDictionary() && !speller.SaveUserDictionary(&error)) {
          StandardError() << "verbalyn: " << error << "\n";
          saveFailed = true;
        }
        break;
      case '!':
        terse = true;
        break;
      case '%':
        terse = false;
        break;
      case '+':
        switchTo(filters::MarkupMode::Tex);
        break;
      case '-':
        switchTo(offMode);
        break;
      default: // ~, a formatter by name: the modes come from the command line and from + and -
        break;
      }
      continue;
    }

    // A line is read whole up to kWholeLine bytes, and its encoding (for Auto) decided on all of
    // it; a longer one is decided on those bytes and streams on in pieces.
    std::string held = piece;
    while (!ended && held.size() < kWholeLine && ReadPiece(in, piece, ended))
      held += piece;
    if (!in && !ended)
      ended = true; // the input ended where a piece did
    if (ended && !held.empty() && held.back() == '\r')
      held.pop_back();
    const TextEncoding encoding = LineEncoding(held, ended, options.encoding);
    EngineTextDecoder decoder(encoding);
    std::string text;
    decoder.Decode(held, text);
    held.clear();
    if (ended)
      decoder.Finish(text);
    // A line's offsets include its ^, so the whole line is checked with ^ made a separator.
    if (command == '^')
      text[0] = ' ';
    PipeLineAnswers answers(speller, out, encoding, terse);
    // A streamed line reaches the filter in pieces cut where the filter wants them.
    std::string carried;
    std::size_t unfiltered = command == '^' ? 1 : 0;
    auto feed = [&]() {
      if (filter != nullptr) {
        text.insert(0, carried);
        carried.clear();
        const std::size_t cut = ended ? text.size() : filters::PieceCut(text);
        if (cut > unfiltered) {
          carried.assign(text, cut);
          text.resize(cut);
        }
        filter->Blank(std::span<char>(text).subspan(std::min(unfiltered, text.size())),
                      ended ? filters::LineEnd::Here : filters::LineEnd::Later);
        unfiltered = 0;
      }
      answers.Feed(text, ended);
    };
    feed();
    while (!ended) {
      if (!ReadPiece(in, piece, ended)) {
        piece.clear();
        ended = true;
      }
      if (ended && !piece.empty() && piece.back() == '\r')
        piece.pop_back();
      text.clear();
      decoder.Decode(piece, text);
      if (ended)
        decoder.Finish(text);
      feed();
    }
    out << "\n" << std::flush;
  }
  // The words added since the last # are written now.
  if (!speller.CloseUserDictionary(error)) {
    StandardError() << "verbalyn: " << error << "\n";
    saveFailed = true;
  }
  return saveFailed ? kExitTrouble : kExitFine;
}

} // namespace verbalyn::tools
