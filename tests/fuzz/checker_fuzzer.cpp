// Arbitrary text through the buffer checker against a small real dictionary, and every
// suggestion for every reported word: reports must point inside the text at a word, proposals
// and suggestions must stay within their buffers, and every loop must end. The first input byte
// picks the option bits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/char_classes.h"
#include "engine/dictionary_builder.h"
#include "engine/spell_engine.h"
#include "engine/verbalyn_engine.h"

namespace {

// Aborting makes the fuzzer record the input as a crash, and unlike assert it stays in force when
// NDEBUG is defined.
void Require(bool condition) {
  if (!condition)
    std::abort();
}

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// Builds the dictionary in memory and installs it straight into the engine behind the C handle, so
// no file is needed. The user words, the skipped word and the replacements give the checker's
// other lists something to match.
void* CreateEngine() {
  std::vector<std::string> words = {
      "a",     "about",    "after",   "all",      "also",  "an",    "and",        "any",    "are",    "as",
      "at",    "be",       "been",    "but",      "by",    "can",   "could",      "day",    "do",     "don't",
      "e.g.",  "even",     "first",   "for",      "from",  "get",   "give",       "go",     "good",   "have",
      "he",    "her",      "him",     "his",      "how",   "i",     "if",         "in",     "into",   "is",
      "it",    "its",      "it's",    "just",     "know",  "known", "like",       "look",   "lot",    "make",
      "me",    "more",     "most",    "my",       "new",   "no",    "not",        "now",    "of",     "on",
      "one",   "only",     "or",      "other",    "our",   "out",   "over",       "people", "say",    "see",
      "she",   "so",       "some",    "take",     "than",  "that",  "the",        "their",  "them",   "then",
      "there", "these",    "they",    "think",    "this",  "time",  "to",         "two",    "up",     "us",
      "use",   "very",     "want",    "way",      "we",    "well",  "well-known", "what",   "when",   "which",
      "who",   "will",     "with",    "work",     "would", "year",  "you",        "your",   "London", "Paris",
      "NASA",  "McDonald", "caf\xe9", "na\xefve", "word.", "etc.",  "x-ray",      "3rd"};
  // The table above is laid out for reading. Sorting puts it in byte order, where capitals precede
  // small letters, so 'London' comes before 'a'.
  std::sort(words.begin(), words.end());
  const verbalyn::DictionaryBuildResult built = verbalyn::BuildMainDictionary(words);
  Require(built.ok);
  void* handle = nullptr;
  SC_SpellInit(&handle);
  Require(handle != nullptr);
  auto* engine = static_cast<verbalyn::SpellEngine*>(handle);
  // Adopt takes ownership of a heap block, which a vector cannot give up, so the image is copied
  // into one.
  auto block = std::make_unique<std::uint8_t[]>(built.image.size());
  std::memcpy(block.get(), built.image.data(), built.image.size());
  engine->mainDictionary = std::make_unique<verbalyn::MainDictionary>(u"fuzz.vld");
  Require(engine->mainDictionary->Adopt(std::move(block), built.image.size()) == SC_OK);
  for (const char* word : {"zorbl", "Quux", "McFoo", "IBM", "Etc."})
    SC_SpellAddUdr(handle, U(word));
  SC_SpellAddSkip(handle, U("frobnicate"));
  SC_SpellAddReplace(handle, U("teh"), U("the"));
  SC_SpellAddReplace(handle, U("adn."), U("and."));
  // An 80 letter replacement is far longer than the word it replaces, which tries the proposal
  // buffer. The temporary string lives until the call returns.
  SC_SpellAddReplace(handle, U("thier"), U(std::string(80, 'r').c_str()));
  return handle;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first input and shared by all later ones, so the cost is paid once. Anything an
  // input sets on the engine is still there for the next.
  static void* const handle = CreateEngine();
  if (size == 0)
    return 0;
  // The low four bits each switch one option: a first byte of 5 ignores uppercase words and Roman
  // numerals. They are set for every input because the handle keeps the last choice.
  const long options =
      ((data[0] & 1) ? SC_OPT_IGNORE_UPPERCASE : 0) | ((data[0] & 2) ? SC_OPT_IGNORE_NUMBERS : 0) |
      ((data[0] & 4) ? SC_OPT_IGNORE_ROMAN : 0) | ((data[0] & 8) ? SC_OPT_IGNORE_INTERNET : 0);
  SC_SpellOptions(handle, SC_OPT_DEFAULT | options);
  std::vector<char> text(data + 1, data + size);
  text.push_back(0);
  // The input may hold NUL bytes of its own. The text ends at the first one, and no report may
  // reach past it.
  const char* const end = text.data() + std::strlen(text.data());

  char proposal[256];
  SCB scb{};
  scb.text = text.data();
  scb.proposal = proposal;
  scb.proposalSize = 255;
  for (int reports = 0; reports < 8; ++reports) {
    // Filled with a nonzero byte before every check, so a terminator found below was written by
    // this call and is not left from an earlier one.
    std::memset(proposal, 0x5A, sizeof proposal);
    SC_SpellCheckBuffer(handle, &scb);
    if (scb.errorKind == SCB_NO_ERROR)
      break;
    Require(scb.errorKind == SCB_BAD_CAPITALIZATION || scb.errorKind == SCB_WORD_NOT_FOUND ||
            scb.errorKind == SCB_AUTO_REPLACE);
    const char* token = scb.text + scb.errorOffset;
    // The limit of 40 also keeps the copy into word below within its 256 bytes, with a zero left
    // after it.
    Require(scb.wordLength >= 1 && scb.wordLength <= scb.tokenLength && scb.wordLength <= 40);
    Require(token + scb.tokenLength <= end);
    Require(verbalyn::CharClassTable[static_cast<unsigned char>(token[0])] &
            (verbalyn::CC_LETTER | verbalyn::CC_DIGIT));
    if (scb.errorKind != SCB_WORD_NOT_FOUND)
      Require(std::memchr(proposal, 0, sizeof proposal) != nullptr);

    char word[256] = {};
    std::memcpy(word, token, scb.wordLength);
    const std::size_t wordLength = scb.wordLength;
    // The word is passed in and overwritten with a suggestion. Emptying it after each one lets the
    // following calls carry on from the reported word, and the bound on n turns an endless series
    // into a failure.
    for (int n = 0; SC_SpellSuggest(handle, word) == 1; ++n) {
      Require(n < 100000);
      Require(std::strlen(word) <= wordLength + 1);
      word[0] = 0;
    }
    // The next check starts behind this token, and its errorOffset counts from there. A token has
    // at least one byte, as required above, so the loop moves forward.
    scb.text = token + scb.tokenLength;
  }
  return 0;
}
