// `verbalyn pipe` (and `-a`): the ispell pipe protocol, as editors speak it. One answer a word
// of each input line, then a blank line:
//   *                      the word is correct (not in terse mode)
//   & word count offset: s1, s2, ...   misspelled, with suggestions
//   # word offset          misspelled, nothing to suggest
// Offsets count characters of the line as received, from 0, a leading ^ included. Lines that
// begin with * & @ # ! % + - ~ are commands; ^ makes the rest of a line plain text. Markup (the
// command line's mode, or TeX between + and -) is blanked before a line is checked, its state
// carried from line to line.
#include <memory>
#include <string>

#include "filters/markup_filter.h"
#include "tools/verbalyn/check_commands.h"
#include "tools/verbalyn/engine_text.h"
#include "tools/verbalyn/standard_streams.h"
#include "tools/verbalyn/tokens.h"

namespace verbalyn::tools {

namespace {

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
    return 2;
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
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const char command = line.empty() ? 0 : line[0];
    const std::string argument = line.size() > 1 ? ToEngineText(line.substr(1), options.encoding) : "";
    // The protocol answers no command: a line of ours on standard output would be read as the
    // answer to the next line. A save that fails is told on standard error and in the exit code
    // (and tried again at the end); an add that fails shows when the word is checked.
    switch (command) {
    case '*': // add to the user dictionary
      if (!argument.empty())
        static_cast<void>(speller.AddToUserDictionary(argument));
      continue;
    case '&': // add in lower case
      if (!argument.empty())
        static_cast<void>(speller.AddToUserDictionary(LowerAscii(argument)));
      continue;
    case '@': // accept for this session
      if (!argument.empty())
        speller.Ignore(argument);
      continue;
    case '#':
      if (speller.HasUserDictionary() && !speller.SaveUserDictionary(&error)) {
        StandardError() << "verbalyn: " << error << "\n";
        saveFailed = true;
      }
      continue;
    case '!':
      terse = true;
      continue;
    case '%':
      terse = false;
      continue;
    case '+':
      switchTo(filters::MarkupMode::Tex);
      continue;
    case '-':
      switchTo(offMode);
      continue;
    case '~': // a formatter by name: the modes come from the command line and from + and -
      continue;
    default:
      break;
    }
    // A line's offsets include its ^, so the whole line is checked with ^ made a separator.
    TextEncoding encoding;
    std::string text = ToEngineText(line, options.encoding, &encoding);
    if (command == '^')
      text[0] = ' ';
    if (filter != nullptr)
      filter->BlankLine(std::span<char>(text).subspan(command == '^' ? 1 : 0));
    std::vector<Misspelling> misspelled;
    speller.Check(text, [&](const Misspelling& m) { misspelled.push_back(m); });
    std::size_t nextMiss = 0;
    ForEachToken(text, [&](std::size_t start) {
      if (nextMiss < misspelled.size() && misspelled[nextMiss].offset == start) {
        const Misspelling& m = misspelled[nextMiss++];
        const std::string word = text.substr(m.offset, m.length);
        const std::vector<std::string> suggestions = speller.Suggest(word);
        if (suggestions.empty()) {
          out << "# " << ToOutput(word, encoding) << " " << m.offset << "\n";
        } else {
          out << "& " << ToOutput(word, encoding) << " " << suggestions.size() << " " << m.offset << ":";
          for (std::size_t i = 0; i < suggestions.size(); ++i)
            out << (i == 0 ? " " : ", ") << ToOutput(suggestions[i], encoding);
          out << "\n";
        }
      } else if (!terse) {
        out << "*\n";
      }
    });
    out << "\n" << std::flush;
  }
  // The words added since the last # are written now.
  if (!speller.CloseUserDictionary(error)) {
    StandardError() << "verbalyn: " << error << "\n";
    saveFailed = true;
  }
  return saveFailed ? 2 : 0;
}

} // namespace verbalyn::tools
