// Opening, checking and suggesting through the exported engine calls.
#include "tools/verbalyn/speller.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/verbalyn_engine.h"
#include "support/utf_codec.h"
#include "tools/verbalyn/dictionary_file.h"

namespace verbalyn::tools {

namespace {

// Drives the engine through a single handle that the methods share. Open keeps the options and
// leaves the work to Reopen, which also rebuilds the handle after a save. Text to check is cut by
// PieceEnd and TokenEnd, and CheckPiece turns the engine's answers into offsets in the whole text.
// The user dictionary is bound at opening or by the first added word, and `userDictionaryBound_`
// decides whether there is one to write and close. Open has to succeed before words are checked,
// suggested for or added.
constexpr std::size_t kMaxSuggestions = 6;

// The result points into `path`, so the string must outlive the engine call that uses it.
const SC_CHAR16* Path16(const std::u16string& path) {
  return reinterpret_cast<const SC_CHAR16*>(path.c_str());
}

// Tokens end at characters of the separator class: space and control characters, ( ) * + < = >
// [ ] { } and the no-break space.
bool IsSeparator(unsigned char c) {
  return c <= 0x20 || (c >= 0x28 && c <= 0x2B) || (c >= 0x3C && c <= 0x3E) || c == 0x5B || c == 0x5D ||
         c == 0x7B || c == 0x7D || c == 0xA0;
}

} // namespace

// Searches backwards from the longest allowed end for a place beside a separator. If the last
// space in reach is at index 65,530 with `start` 0, the answer is 65,531 and the space stays in
// the earlier piece.
std::size_t PieceEnd(std::string_view text, std::size_t start) {
  // `start` may not be past the end, as the subtraction is unsigned. Past this test more than
  // kMaxEnginePiece characters remain, which keeps `text[end]` below inside the text.
  if (text.size() - start <= kMaxEnginePiece)
    return text.size();
  for (std::size_t end = start + kMaxEnginePiece; end > start; --end) {
    if (IsSeparator(static_cast<unsigned char>(text[end - 1])) ||
        IsSeparator(static_cast<unsigned char>(text[end])))
      return end;
  }
  return start;
}

// Stops on the separator, not after it; from there PieceEnd can move on by at least one character,
// so Check makes progress.
std::size_t TokenEnd(std::string_view text, std::size_t start) {
  while (start < text.size() && !IsSeparator(static_cast<unsigned char>(text[start])))
    ++start;
  return start;
}

// The user dictionary goes before the handle it belongs to. Results are dropped because a
// destructor has nowhere to report them.
Speller::~Speller() {
  if (handle_ != nullptr && userDictionaryBound_)
    SC_SpellCloseUdr(handle_, 1);
  SC_SpellClose(&handle_);
}

bool Speller::Open(const SpellerOptions& options, std::string& error) {
  options_ = options;
  return Reopen(error);
}

// Builds a fresh handle in a fixed order: options, main dictionary, user dictionary, skip list. A
// failure part way leaves the handle set, and the next Reopen or the destructor closes it.
bool Speller::Reopen(std::string& error) {
  if (handle_ != nullptr) {
    if (userDictionaryBound_)
      SC_SpellCloseUdr(handle_, 1);
    SC_SpellClose(&handle_);
  }
  // BindUserDictionary returns at once while this is true, so a value left from the old handle
  // would keep the new one without its user dictionary.
  userDictionaryBound_ = false;
  SC_SpellInit(&handle_);
  if (handle_ == nullptr) {
    error = "not enough memory to start the spell checker";
    return false;
  }
  long bits = SC_OPT_DEFAULT;
  if (options_.ignoreCaps)
    bits |= SC_OPT_IGNORE_UPPERCASE;
  if (options_.ignoreNumbers)
    bits |= SC_OPT_IGNORE_NUMBERS;
  if (options_.ignoreRoman)
    bits |= SC_OPT_IGNORE_ROMAN;
  if (options_.ignoreAddresses)
    bits |= SC_OPT_IGNORE_INTERNET;
  SC_SpellOptions(handle_, bits);

  const std::string& path = options_.dictionaryPath;
  if (!CheckMainDictionaryPath(path, error))
    return false;
  // The converted path is a temporary that lives to the end of this whole condition, long enough
  // for the call.
  if (SC_SpellOpenMdr(handle_, Path16(*support::Utf8ToUtf16(path, support::Malformed::Replace))) != SC_OK) {
    error = UnloadableDictionaryMessage(path);
    return false;
  }
  if (options_.openUserDictionaryNow && !options_.userDictionaryPath.empty() && !BindUserDictionary()) {
    error = "cannot open user dictionary '" + options_.userDictionaryPath + "'";
    return false;
  }
  // The skip list went with the old handle; without this, words ignored earlier in the session
  // would be reported again after a save.
  for (const std::string& word : ignored_)
    SC_SpellAddSkip(handle_, reinterpret_cast<const unsigned char*>(word.c_str()));
  return true;
}

// False tells of a failure only on the call that tried to open the file. Once the path is bound,
// later calls return true even if that first reading failed.
bool Speller::BindUserDictionary() {
  if (userDictionaryBound_)
    return true;
  const std::u16string path16 =
      *support::Utf8ToUtf16(options_.userDictionaryPath, support::Malformed::Replace);
  // The limit counts UTF-16 units, not bytes of UTF-8, and leaves one unit for the terminator.
  if (path16.empty() || path16.size() >= SC_MAX_PATH)
    return false;
  std::error_code ignored;
  const std::filesystem::path parent = std::filesystem::path(options_.userDictionaryPath).parent_path();
  if (!parent.empty())
    std::filesystem::create_directories(parent, ignored);
  const unsigned short result = SC_SpellOpenUdr(handle_, Path16(path16));
  userDictionaryBound_ = true; // the path stays bound even when reading failed
  return result == SC_OK;
}

// Asks the engine for one error at a time, restarting after the token that held the last one. An
// error at offset 4 with a token of 5 moves `consumed` to 9; one at offset 2 in the next call is
// then reported at `base` + 11.
void Speller::CheckPiece(std::size_t base, std::vector<Misspelling>& out) {
  // The engine reads up to the NUL; a NUL inside the text would end it early.
  for (std::size_t at = piece_.find('\0'); at != std::string::npos; at = piece_.find('\0', at + 1))
    piece_[at] = ' ';
  char proposal[256];
  const char* text = piece_.c_str();
  std::size_t consumed = 0;
  for (;;) {
    SCB scb{};
    scb.text = text;
    // The cast loses nothing because a piece never exceeds 65,535 characters.
    scb.textLength = static_cast<unsigned short>(piece_.size() - consumed);
    scb.proposal = proposal;
    scb.proposalSize = sizeof proposal - 1;
    SC_SpellCheckBuffer(handle_, &scb);
    if (scb.errorKind == SCB_NO_ERROR)
      return;
    out.push_back({base + consumed + scb.errorOffset, scb.wordLength, scb.errorKind});
    const std::size_t step = static_cast<std::size_t>(scb.errorOffset) + scb.tokenLength;
    // At least one character is passed each time, so an error of no extent cannot repeat for ever.
    consumed += step == 0 ? 1 : step;
    if (consumed >= piece_.size())
      return;
    text = piece_.c_str() + consumed;
  }
}

std::vector<std::string> Speller::Suggest(std::string_view word) {
  std::vector<std::string> suggestions;
  char buffer[256];
  // At most 254 characters are copied; the terminator then fits in the buffer, and a longer word
  // is cut.
  const std::size_t length = std::min(word.size(), sizeof buffer - 2);
  std::memcpy(buffer, word.data(), length);
  buffer[length] = 0;
  if (options_.rankedSuggestions)
    return SuggestRanked(buffer);
  // The buffer carries the word in and each suggestion out. Repeats are dropped without counting
  // towards the six.
  for (int more = SC_SpellSuggest(handle_, buffer); more != 0; more = SC_SpellSuggest(handle_, buffer)) {
    const std::string suggestion(buffer);
    if (std::find(suggestions.begin(), suggestions.end(), suggestion) == suggestions.end()) {
      suggestions.push_back(suggestion);
      if (suggestions.size() == kMaxSuggestions)
        break;
    }
    buffer[0] = 0; // an empty text asks for the next one
  }
  return suggestions;
}

std::vector<std::string> Speller::SuggestRanked(const char* word) {
  std::vector<std::string> suggestions;
  char list[kMaxSuggestions * 256];
  const int count =
      SC_SpellSuggestRanked(handle_, word, list, sizeof list, static_cast<int>(kMaxSuggestions));
  // The suggestions lie one after another, each with its NUL: after "cat" the next starts 4 bytes
  // on. With a count of 0 the list is not read.
  const char* next = list;
  for (int i = 0; i < count; ++i) {
    std::string suggestion(next);
    next += suggestion.size() + 1;
    if (std::find(suggestions.begin(), suggestions.end(), suggestion) == suggestions.end())
      suggestions.push_back(std::move(suggestion));
  }
  return suggestions;
}

bool Speller::AddToUserDictionary(std::string_view word) {
  // A path that cannot be bound keeps the word for this session only: SaveUserDictionary then fails.
  if (!options_.userDictionaryPath.empty())
    static_cast<void>(BindUserDictionary());
  const std::string copy(word);
  return SC_SpellAddUdr(handle_, reinterpret_cast<const unsigned char*>(copy.c_str())) == SC_OK;
}

void Speller::Ignore(std::string_view word) {
  // Stored first, because Reopen needs the word later and the stored copy supplies the NUL that a
  // string_view may lack.
  ignored_.emplace_back(word);
  SC_SpellAddSkip(handle_, reinterpret_cast<const unsigned char*>(ignored_.back().c_str()));
}

std::string Speller::SaveFailureMessage() const {
  return "cannot save the user dictionary '" + options_.userDictionaryPath + "'";
}

bool Speller::SaveUserDictionary(std::string* error) {
  std::string message;
  if (!userDictionaryBound_) {
    message = "no user dictionary to save to";
  } else if (SC_SpellCloseUdr(handle_, 0) != SC_OK) {
    // Closing the user dictionary writes it; a handle binds one only once, so the engine is
    // opened anew around the saved file.
    message = SaveFailureMessage();
  } else {
    // The dictionary is already closed here, and Reopen would close it a second time if this
    // stayed true.
    userDictionaryBound_ = false;
    const bool openNow = options_.openUserDictionaryNow;
    // Forces the saved file open even where the options delay it; the caller's choice is put back
    // whether or not Reopen succeeds.
    options_.openUserDictionaryNow = true;
    const bool reopened = Reopen(message);
    options_.openUserDictionaryNow = openNow;
    if (reopened)
      return true;
  }
  if (error != nullptr)
    *error = message;
  return false;
}

bool Speller::CloseUserDictionary(std::string& error) {
  if (!userDictionaryBound_)
    return true;
  if (SC_SpellCloseUdr(handle_, 0) != SC_OK) {
    error = SaveFailureMessage();
    return false;
  }
  userDictionaryBound_ = false;
  return true;
}

} // namespace verbalyn::tools
