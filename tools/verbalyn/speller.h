// The command's one client of the engine: a handle over the exported SC_ calls, used exactly as
// an outside program would use libverbalyn.so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verbalyn::tools {

struct SpellerOptions {
  std::string dictionaryPath;        // a main dictionary file
  std::string userDictionaryPath;    // empty: none
  bool openUserDictionaryNow = true; // false: bind it only when the first word is added
  bool ignoreCaps = true;
  bool ignoreNumbers = true;
  bool ignoreAddresses = true;
  bool ignoreRoman = false;
  bool rankedSuggestions = true; // false: the suggestion generator's fixed order
};

// One word the engine could not accept, in a text of ISO 8859-1 bytes.
struct Misspelling {
  std::size_t offset = 0; // of the word, in characters from the text's start
  std::size_t length = 0; // of the word
  int kind = 0;           // 5 capitalisation, 6 unknown, 7 replace list
};

class Speller {
public:
  Speller() = default;
  ~Speller();
  Speller(const Speller&) = delete;
  Speller& operator=(const Speller&) = delete;

  // Opens the engine with the main dictionary (and the user dictionary when asked). False with
  // a message naming the cause when the dictionary is missing or damaged, or memory runs out.
  [[nodiscard]] bool Open(const SpellerOptions& options, std::string& error);

  // Calls `found` for every misspelling of `text` (ISO 8859-1, any length), in order. Texts
  // longer than the engine's 16-bit offsets reach it in pieces cut between tokens; a token
  // longer than a piece is accepted whole, as the engine accepts every word over 40 letters.
  template <typename Found> void Check(std::string_view text, Found&& found);

  // Up to six distinct suggestions for `word`: ranked, best first, or in the generator's order.
  std::vector<std::string> Suggest(std::string_view word);

  // The user dictionary and the skip list of the session.
  [[nodiscard]] bool AddToUserDictionary(std::string_view word);
  void Ignore(std::string_view word);
  // Writes the user dictionary now, merged with the words other programs saved in its file
  // meanwhile; false when there is none or writing failed, `error` (when given) then says which.
  [[nodiscard]] bool SaveUserDictionary(std::string* error = nullptr);
  // Whether a user dictionary file is bound: one was opened, or a word added for one.
  bool HasUserDictionary() const { return userDictionaryBound_; }
  // Writes the words added since the last save and lets the user dictionary go; true when there
  // was nothing to write. On failure `error` says so; destruction tries once more, silently.
  [[nodiscard]] bool CloseUserDictionary(std::string& error);

private:
  // Checks one piece of at most 65,535 characters, NUL-terminated in `piece_`.
  void CheckPiece(std::size_t base, std::vector<Misspelling>& out);
  [[nodiscard]] bool Reopen(std::string& error);
  [[nodiscard]] bool BindUserDictionary();
  std::string SaveFailureMessage() const;
  std::vector<std::string> SuggestRanked(const char* word);

  void* handle_ = nullptr;
  SpellerOptions options_;
  bool userDictionaryBound_ = false;
  std::vector<std::string> ignored_; // re-added when the engine is reopened
  std::string piece_;
  std::vector<Misspelling> found_;
};

// Longest piece of text handed to the engine at once: its offsets are 16 bits wide.
inline constexpr std::size_t kMaxEnginePiece = 65535;
// Where the piece of `text` from `start` (where no token goes on from before) ends: at most
// kMaxEnginePiece characters on, where a token ends or before one begins. `start` itself when
// a token longer than a piece begins there: no piece may end inside a token, or its tail would
// be checked as a word.
std::size_t PieceEnd(std::string_view text, std::size_t start);
// Where the token at `start` ends: the first character at or after it that cannot belong to a
// token, or the end of `text`.
std::size_t TokenEnd(std::string_view text, std::size_t start);

template <typename Found> void Speller::Check(std::string_view text, Found&& found) {
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = PieceEnd(text, start);
    if (end == start) {
      start = TokenEnd(text, start);
      continue;
    }
    piece_.assign(text.substr(start, end - start));
    found_.clear();
    CheckPiece(start, found_);
    for (const Misspelling& m : found_)
      found(m);
    start = end;
  }
}

} // namespace verbalyn::tools
