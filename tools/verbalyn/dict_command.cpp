// The dictionary compiler's command line.
#include "tools/verbalyn/dict_command.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "engine/affix_expander.h"
#include "engine/commonness_file.h"
#include "engine/dictionary_builder.h"
#include "engine/dictionary_walker.h"
#include "engine/elision_forms.h"
#include "support/atomic_file.h"
#include "support/utf_codec.h"
#include "tools/verbalyn/commonness_lists.h"
#include "tools/verbalyn/commonness_status.h"
#include "tools/verbalyn/dictionary_file.h"
#include "tools/verbalyn/exit_codes.h"
#include "tools/verbalyn/standard_streams.h"
#include "tools/verbalyn/text_encoding.h"
#include "tools/verbalyn/word_list_file.h"

namespace verbalyn::tools {

namespace {

// Compiles word lists and hunspell dictionaries into dictionary files, and lists, checks and
// measures such files. RunDictCommand parses the options into one Arguments, puts the verb in
// front of the operands and hands it to the verb's function, whose result is the exit status.
// Build and Import differ in where their words come from and meet in WriteDictionary. List, Verify
// and Info open an existing file and walk its words. Errors go through Usage for a wrong command
// line and Fail for a wrong file; both print and return the status, so a caller can return their
// result directly.
constexpr const char* kUsage =
    "usage: verbalyn dict build WORDLIST -o FILE.vld [--encoding utf-8|latin1] [--commonness LIST...]\n"
    "                 [--elisions ELISIONS]\n"
    "       verbalyn dict import DIC AFF -o FILE.vld [--elisions ELISIONS] [--commonness LIST...]\n"
    "       verbalyn dict list FILE.vld [--encoding utf-8|latin1] [--levels]\n"
    "       verbalyn dict verify FILE.vld WORDLIST [--encoding utf-8|latin1]\n"
    "       verbalyn dict info FILE.vld\n"
    "--commonness LIST...  SCOWL lists (UTF-8), each named for its size (english-words.35): also\n"
    "                      writes FILE.vlc, how common each word is, for ranked suggestions\n"
    "--levels              list: each word with the SCOWL size FILE.vlc gives it (- for none)\n"
    "--elisions ELISIONS   also store every word that begins with a vowel or h behind each of\n"
    "                      these elisions: a list (\"l' d' qu'\") or a language (fr, it, ca)\n"
    "import                a hunspell dictionary (.dic and .aff) with its affixes expanded;\n"
    "                      compounds are not formed\n";

// The parsed command line of whichever verb was given; an option that the verb has no use for is
// accepted and left unread.
struct Arguments {
  // The verb is at index 0 once RunDictCommand has put it there, so operands begin at 1 and the
  // size checks of the verbs count one more than their operands.
  std::vector<std::string> positional;
  // Empty means that -o was not given, which build and import refuse.
  std::string output;
  WordListEncoding encoding = WordListEncoding::Utf8;
  DictionaryBuildOptions build;
  std::vector<std::string> commonnessLists;
  std::vector<std::string> elisions; // written ISO 8859-1, each with its apostrophe
  bool levels = false;               // list: with each word's commonness
};

// "fr", or elisions separated by blanks, each ending in an apostrophe.
[[nodiscard]] bool ParseElisions(const std::string& text, std::vector<std::string>& elisions,
                                 std::string& problem) {
  // A language name is tried first. Either way the result replaces the elisions of an earlier
  // --elisions instead of adding to them.
  if (auto builtIn = BuiltInElisions(text)) {
    elisions = std::move(*builtIn);
    return true;
  }
  elisions.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    // Without a further blank, find gives npos, the largest value, and min turns it into the end
    // of the text. In "l' d'" the pieces are 0 to 2 and 3 to 5; start then becomes 6 and the loop
    // ends.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    // Two blanks in a row, or one at either end, make an empty piece, which is passed over.
    if (end > start) {
      std::string elision;
      if (!Utf8ToLatin1(std::string_view(text).substr(start, end - start), elision) ||
          elision.back() != '\'') {
        problem = "--elisions takes fr, it, ca or elisions that end in an apostrophe, not '" +
                  text.substr(start, end - start) + "'";
        return false;
      }
      elisions.push_back(std::move(elision));
    }
    start = end + 1;
  }
  // An empty text or one of blanks alone comes this far without an elision.
  if (elisions.empty()) {
    problem = "--elisions needs at least one elision";
    return false;
  }
  return true;
}

// An empty problem prints the usage alone, as for `verbalyn dict` with no further word.
int Usage(const std::string& problem) {
  if (!problem.empty())
    StandardError() << "verbalyn dict: " << problem << "\n";
  StandardError() << kUsage;
  return kExitTrouble;
}

// A file that cannot be read or written, or is no dictionary: an input error, as in every command.
int Fail(const std::string& message) {
  StandardError() << "verbalyn: " << message << "\n";
  return kExitTrouble;
}

[[nodiscard]] bool Parse(const std::vector<std::string>& args, Arguments& parsed, std::string& problem) {
  // Index 0 is the verb, which RunDictCommand looks at itself.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next word whatever it begins with and moves `i` onto it, so that the loop does not
    // read the value again as an option or operand.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        problem = arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (arg == "-o" || arg == "--output") {
      if (!value(parsed.output))
        return false;
    } else if (arg == "--encoding" || arg == "-i") {
      std::string name;
      bool latin1 = false;
      if (!value(name))
        return false;
      if (!ParseEncodingName(name, latin1)) {
        problem = "unknown encoding '" + name + "' (utf-8 or latin1)";
        return false;
      }
      parsed.encoding = latin1 ? WordListEncoding::Latin1 : WordListEncoding::Utf8;
    } else if (arg == "--commonness") {
      // The lists up to the next option.
      const std::size_t before = parsed.commonnessLists.size();
      // A lone "-" counts as a list, not as an option. Operands straight after the lists would be
      // taken for lists too: in `--commonness a.35 words.txt -o x.vld` both names are lists, so
      // the word list has to stand before this option or behind another one.
      while (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1][0] == '-'))
        parsed.commonnessLists.push_back(args[++i]);
      // Compared with the count from before, not with zero, because the option may be repeated and
      // its lists add up.
      if (parsed.commonnessLists.size() == before) {
        problem = "--commonness needs at least one list";
        return false;
      }
    } else if (arg == "--elisions") {
      std::string text;
      if (!value(text) || !ParseElisions(text, parsed.elisions, problem))
        return false;
    } else if (arg == "--levels") {
      parsed.levels = true;
    } else if (arg == "--sequential-budget") {
      std::string number;
      if (!value(number))
        return false;
      const auto [end, ec] =
          std::from_chars(number.data(), number.data() + number.size(), parsed.build.sequentialSkipBudget);
      // The whole value must be digits: "12x" parses as 12 but ends before the x and is refused.
      if (ec != std::errc() || end != number.data() + number.size()) {
        problem = "--sequential-budget takes a number";
        return false;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option '" + arg + "'";
      return false;
    } else {
      parsed.positional.push_back(arg);
    }
  }
  return true;
}

// Words are held in ISO 8859-1 inside the program, so Latin-1 output needs no conversion.
std::string ForOutput(const std::string& word, WordListEncoding encoding) {
  return encoding == WordListEncoding::Utf8 ? Latin1ToUtf8(word) : word;
}

// Words that cannot be stored do not make the reading fail: they are told on standard error and
// the rest is used. The count stays in `list`, where Verify looks at it again.
[[nodiscard]] bool ReadList(const std::string& path, WordListEncoding encoding, WordListFile& list) {
  std::string error;
  if (!ReadWordListFile(path, encoding, list, error)) {
    Fail(error);
    return false;
  }
  if (list.skippedCount > 0) {
    StandardError() << "verbalyn: skipped " << list.skippedCount << " word"
                    << (list.skippedCount == 1 ? "" : "s") << " of '" << path
                    << "' that ISO 8859-1 cannot hold or that are too long:";
    for (const std::string& word : list.skipped)
      StandardError() << " \"" << word << "\"";
    // `skipped` may name fewer words than `skippedCount` counts; the dots tell that there are
    // more.
    StandardError() << (list.skippedCount > list.skipped.size() ? " ...\n" : "\n");
  }
  return true;
}

// The walk gives words in word-number order. Sorting and removing duplicates makes them fit for
// the set differences in Verify and gives List its order.
[[nodiscard]] bool SortedWords(const MainDictionary& dictionary, const std::string& path,
                               std::vector<std::string>& words) {
  words.clear();
  if (!ForEachWord(dictionary, [&](std::string_view word) { words.emplace_back(word); })) {
    Fail("dictionary '" + path + "' is damaged");
    return false;
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return true;
}

// The levels the lists give the words of `image`, in word-number order.
[[nodiscard]] bool CommonnessLevels(const CommonnessLists& lists, const std::vector<std::uint8_t>& image,
                                    std::vector<std::uint8_t>& levels) {
  // The numbering is taken from a walk of the finished image, because the build settles which
  // number a word gets and elided forms have numbers as well.
  MainDictionary built(u"built.vld");
  // Adopt takes over the block it is given, so it gets a copy; the caller still has to write the
  // image to disk.
  auto block = std::make_unique<std::uint8_t[]>(image.size());
  std::copy(image.begin(), image.end(), block.get());
  return built.Adopt(std::move(block), image.size()) == SC_OK && lists.LevelsOf(built, levels);
}

// Every word with its level from the side file, in byte order. False, with the side file's state
// told, when it cannot be used.
[[nodiscard]] bool WordsWithLevels(const MainDictionary& dictionary, const std::string& path,
                                   std::vector<std::pair<std::string, unsigned>>& entries) {
  // Kept in walk order, since the position here is the word number that the side file's levels go
  // by.
  std::vector<std::string> numbered;
  if (!ForEachWord(dictionary, [&](std::string_view word) { numbered.emplace_back(word); })) {
    Fail("dictionary '" + path + "' is damaged");
    return false;
  }
  CommonnessTable table;
  const auto status = table.Load(support::Utf8ToUtf16(path, support::Malformed::Replace)->c_str(),
                                 dictionary.Image(), static_cast<std::uint32_t>(numbered.size()));
  if (status != CommonnessTable::Status::Loaded) {
    Fail("'" + CommonnessFilePath(std::string_view(path)) + "': " + DescribeCommonnessStatus(status));
    return false;
  }
  // Words and levels have to be paired before the sort below, which ends the link between position
  // and word number.
  for (std::uint32_t i = 0; i < numbered.size(); ++i)
    entries.emplace_back(std::move(numbered[i]), table.Level(i));
  // Pairs sort by word and then by level, so of equal words the erase keeps the one with the
  // smallest level number.
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const auto& x, const auto& y) { return x.first == y.first; }),
                entries.end());
  return true;
}

// The levels of the SCOWL lists named on the command line, checked before any work is done.
[[nodiscard]] bool ListLevels(const Arguments& a, std::vector<unsigned>& levels, std::string& problem) {
  for (const std::string& path : a.commonnessLists) {
    // The result runs parallel to `commonnessLists`: WriteDictionary uses entry i of both
    // together. A 0 ends the check, with `problem` set by LevelOfList.
    levels.push_back(CommonnessLists::LevelOfList(path, problem));
    if (levels.back() == 0)
      return false;
  }
  return true;
}

// Compiles `words` (ascending, without duplicates), with their elided forms when elisions are
// named, into a.output, with its side file when commonness lists are named. `stored` is how many
// words the file holds.
int WriteDictionary(const Arguments& a, const std::vector<unsigned>& listLevels,
                    const std::function<WordSource()>& words, std::size_t& stored) {
  CommonnessLists lists;
  std::string error;
  // The lists are read before the build, so one that cannot be read ends the command before any
  // file is written.
  for (std::size_t i = 0; i < a.commonnessLists.size(); ++i) {
    if (!lists.Add(a.commonnessLists[i], listLevels[i], error))
      return Fail(error);
  }
  // WithElidedForms is handed the function that makes a source, not a source already made.
  // `stored` is counted by the builder and so includes the elided forms.
  const DictionaryBuildResult result = BuildMainDictionary(
      a.elisions.empty() ? words() : WithElidedForms(words, a.elisions), a.build, &stored);
  if (!result.ok)
    return Fail("cannot build '" + a.output + "': " + result.error);
  std::vector<std::uint8_t> levels;
  // Done before the first write: when the words cannot be numbered, a dictionary already at the
  // output path stays as it was.
  if (!a.commonnessLists.empty() && !CommonnessLevels(lists, result.image, levels))
    return Fail("cannot number the words of '" + a.output + "'");
  if (const std::error_code failed =
          support::WriteFileAtomically(a.output.c_str(), result.image, support::kOrdinaryFileMode))
    return Fail("cannot write '" + a.output + "': " + failed.message());
  if (a.commonnessLists.empty())
    return kExitFine;
  // The side file is written second, from the same image as the dictionary. When this write fails,
  // the new dictionary stays in place and the command still reports trouble.
  const std::string sidePath = CommonnessFilePath(std::string_view(a.output));
  if (const std::error_code failed = support::WriteFileAtomically(
          sidePath.c_str(), BuildCommonnessFile(result.image, levels), support::kOrdinaryFileMode))
    return Fail("cannot write '" + sidePath + "': " + failed.message());
  // Level 0 stands for a word that none of the lists holds.
  const auto levelled =
      std::count_if(levels.begin(), levels.end(), [](std::uint8_t level) { return level != 0; });
  StandardOutput() << sidePath << ": " << levelled << " of " << levels.size()
                   << " words have a commonness level\n";
  return kExitFine;
}

int Build(const Arguments& a) {
  // Two counts the verb and the word list.
  if (a.positional.size() != 2 || a.output.empty())
    return Usage("build takes a word list and -o FILE");
  // The extensions are checked before the word list is read, so a misnamed commonness list is
  // reported at once and with the usage text.
  std::vector<unsigned> listLevels;
  std::string problem;
  if (!ListLevels(a, listLevels, problem))
    return Usage(problem);
  WordListFile list;
  if (!ReadList(a.positional[1], a.encoding, list))
    return kExitTrouble;
  std::size_t stored = 0;
  // The function refers to `list` without copying it, which holds because WriteDictionary finishes
  // its work before `list` goes out of scope.
  return WriteDictionary(
      a, listLevels, [&] { return WordsOf(list.words); }, stored);
}

[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& text) {
  // Binary mode leaves line ends and bytes as they are in the file, for the expander to interpret.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail("cannot read '" + path + "'");
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Fail("cannot read '" + path + "'");
    return false;
  }
  return true;
}

// 2184123 as "2,184,123".
std::string Grouped(std::size_t number) {
  std::string digits = std::to_string(number);
  // Works from the right, so a comma put in does not shift the places still to come: 2184123 gets
  // its first at 4 and its second at 1. With three digits left the loop stops, so 123 gets no
  // leading comma.
  for (std::size_t at = digits.size(); at > 3; at -= 3)
    digits.insert(at - 3, ",");
  return digits;
}

// The dictionary's name for the summary: the .dic's file name without its extension.
std::string DictionaryName(const std::string& path) {
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which takes the whole path.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // `dicts/en_US.dic` becomes `en_US`; a name whose only dot comes first, such as `.dic`, stays
  // whole.
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
    name.resize(dot);
  return name;
}

int Import(const Arguments& a) {
  // Three counts the verb, the .dic and the .aff, in that order.
  if (a.positional.size() != 3 || a.output.empty())
    return Usage("import takes a .dic, a .aff and -o FILE");
  std::vector<unsigned> listLevels;
  std::string problem;
  if (!ListLevels(a, listLevels, problem))
    return Usage(problem);
  std::string dic, aff;
  if (!ReadWholeFile(a.positional[1], dic) || !ReadWholeFile(a.positional[2], aff))
    return kExitTrouble;
  // The arguments are in the reverse order of the command line: affix text first, then the words.
  AffixExpansion expansion = ExpandHunspellDictionary(aff, dic);
  if (!expansion.ok)
    return Fail("cannot import '" + a.positional[2] + "': " + expansion.error);
  // Nothing below reads the text of the .dic, so its memory is given up before the build needs its
  // own. Clearing alone would keep the capacity.
  dic.clear();
  dic.shrink_to_fit();
  std::size_t stored = 0;
  // A status other than zero means that the error has been told already, so no summary follows.
  // The test relies on kExitFine being zero.
  if (const int status = WriteDictionary(
          a, listLevels, [&] { return expansion.words.Words(); }, stored))
    return status;
  // With elisions, `stored` counts the elided forms too, so the number of words can exceed what
  // the affixes alone produce.
  StandardOutput() << "verbalyn: imported " << DictionaryName(a.positional[1]) << ": " << Grouped(stored)
                   << " words from " << Grouped(expansion.stems) << " stems";
  StandardOutput() << "; " << Grouped(expansion.unwritable) << " not writable in ISO 8859-1 skipped";
  if (!expansion.compounding.empty()) {
    StandardOutput() << "; compounds (";
    for (std::size_t i = 0; i < expansion.compounding.size(); ++i)
      StandardOutput() << (i ? ", " : "") << expansion.compounding[i];
    StandardOutput() << ") not expanded";
  }
  StandardOutput() << "\n";
  return kExitFine;
}

// The whole output is gathered in one string first, so a dictionary found damaged midway prints no
// partial list.
int List(const Arguments& a) {
  if (a.positional.size() != 2)
    return Usage("list takes one dictionary");
  std::string error;
  const auto dictionary = OpenMainDictionary(a.positional[1], error);
  if (!dictionary)
    return Fail(error);
  std::string out;
  if (a.levels) {
    std::vector<std::pair<std::string, unsigned>> entries;
    if (!WordsWithLevels(*dictionary, a.positional[1], entries))
      return kExitTrouble;
    for (const auto& [word, level] : entries) {
      out += ForOutput(word, a.encoding);
      out += '\t';
      // Level n stands at index n - 1. Level 0 has to be caught first, because 0 - 1 would point
      // outside the table.
      out += level == 0 ? std::string("-") : std::to_string(kCommonnessLevels[level - 1]);
      out += '\n';
    }
  } else {
    std::vector<std::string> words;
    if (!SortedWords(*dictionary, a.positional[1], words))
      return kExitTrouble;
    for (const std::string& word : words) {
      out += ForOutput(word, a.encoding);
      out += '\n';
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  // The flush happens here so that a failure in writing out the buffer reaches the exit status.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int Verify(const Arguments& a) {
  if (a.positional.size() != 3)
    return Usage("verify takes a dictionary and a word list");
  std::string error;
  const auto dictionary = OpenMainDictionary(a.positional[1], error);
  if (!dictionary)
    return Fail(error);
  WordListFile list;
  if (!ReadList(a.positional[2], a.encoding, list))
    return kExitTrouble;
  std::vector<std::string> stored;
  if (!SortedWords(*dictionary, a.positional[1], stored))
    return kExitTrouble;

  std::vector<std::string> missing, extra, refused;
  // Both ranges must be ascending in the same byte order. With a, b, c in the list and b, c, d
  // stored, `missing` gets a and `extra` gets d.
  std::set_difference(list.words.begin(), list.words.end(), stored.begin(), stored.end(),
                      std::back_inserter(missing));
  std::set_difference(stored.begin(), stored.end(), list.words.begin(), list.words.end(),
                      std::back_inserter(extra));
  for (const std::string& word : list.words) {
    // The walk and Lookup reach words in different ways, so each listed word is looked up as well.
    // A result other than 1 counts as not found, and a missing word can therefore appear under
    // both labels.
    if (dictionary->Lookup(reinterpret_cast<const unsigned char*>(word.c_str())) != 1)
      refused.push_back(word);
  }
  // Words skipped while reading the list took no part in the comparisons, so they have to rule out
  // an exact match separately.
  const bool exact = missing.empty() && extra.empty() && refused.empty() && list.skippedCount == 0;
  auto show = [&](const char* label, const std::vector<std::string>& words) {
    // Ten words at most are shown for each label: 13 missing words give ten lines and then "... 3
    // more".
    for (std::size_t i = 0; i < words.size() && i < 10; ++i)
      StandardOutput() << label << ": " << ForOutput(words[i], a.encoding) << "\n";
    if (words.size() > 10)
      StandardOutput() << label << ": ... " << words.size() - 10 << " more\n";
  };
  show("missing", missing);
  show("extra", extra);
  show("not found by lookup", refused);
  if (list.skippedCount > 0)
    StandardOutput() << "not storable: " << list.skippedCount << "\n";
  if (!exact) {
    StandardError() << "verbalyn: '" << a.positional[1] << "' does not hold exactly the words of '"
                    << a.positional[2] << "'\n";
    // A difference is a finding, with a status of its own name, apart from the trouble of a file
    // that cannot be read.
    return kExitFound;
  }
  StandardOutput() << a.positional[1] << ": holds exactly the " << list.words.size() << " words of "
                   << a.positional[2] << "\n";
  return kExitFine;
}

int Info(const Arguments& a) {
  if (a.positional.size() != 2)
    return Usage("info takes one dictionary");
  std::string error;
  const auto dictionary = OpenMainDictionary(a.positional[1], error);
  if (!dictionary)
    return Fail(error);
  DictionaryStats stats;
  std::size_t words = 0;
  // Both walks have to succeed before anything is printed, so a damaged dictionary gives an error
  // and no partial table.
  if (!CollectStats(*dictionary, stats) || !ForEachWord(*dictionary, [&](std::string_view) { ++words; }))
    return Fail("dictionary '" + a.positional[1] + "' is damaged");
  const std::size_t total = dictionary->ImageSize();
  std::printf("file            %zu bytes\n", total);
  std::printf("header          %zu bytes\n", stats.headerBytes);
  std::printf("letter sets     %zu bytes\n", stats.letterSetsBytes);
  std::printf("letter strings  %zu bytes\n", stats.letterStringsBytes);
  std::printf("node area       %zu bytes (root %zu, child offsets %zu)\n", stats.nodeAreaBytes,
              stats.rootBytes, stats.offsetBytes);
  std::printf("nodes           %zu leaves, %zu short links, %zu long links, %zu inner\n", stats.leaves,
              stats.shortLinks, stats.longLinks, stats.innerNodes);
  std::printf("inner nodes     %zu with chunk, %zu with final letters, %zu with children (%zu sequential)\n",
              stats.withChunk, stats.withFinals, stats.withChildren, stats.sequential);
  // The average is over the whole image, header included: 1000 bytes for 400 words print as 2.50.
  // An empty dictionary prints 0.00 instead of dividing by zero.
  std::printf("words           %zu (%.2f bytes a word)\n", words,
              words ? double(total) / double(words) : 0.0);
  const std::string sidePath = CommonnessFilePath(std::string_view(a.positional[1]));
  const CommonnessFileState side =
      ReadCommonnessFileState(*dictionary, a.positional[1], static_cast<std::uint32_t>(words));
  std::printf("commonness      %s: %s", sidePath.c_str(), DescribeCommonnessStatus(side.status));
  // The count is left out for the other states, where it would be 0 without saying anything about
  // the words.
  if (side.status == CommonnessTable::Status::Loaded)
    std::printf(", %u of %zu words with a level", side.levelled, words);
  std::printf("\n");
  return kExitFine;
}

} // namespace

int RunDictCommand(const std::vector<std::string>& args) {
  Arguments parsed;
  std::string problem;
  // Has to come before the first use of args[0] below.
  if (args.empty())
    return Usage("");
  // Options are parsed before the verb is looked at, so with both an unknown verb and an unknown
  // option it is the option that gets reported.
  if (!Parse(args, parsed, problem))
    return Usage(problem);
  parsed.positional.insert(parsed.positional.begin(), args[0]);
  const std::string& verb = args[0];
  if (verb == "build")
    return Build(parsed);
  if (verb == "import")
    return Import(parsed);
  if (verb == "list")
    return List(parsed);
  if (verb == "verify")
    return Verify(parsed);
  if (verb == "info")
    return Info(parsed);
  return Usage("unknown command '" + verb + "'");
}

} // namespace verbalyn::tools
