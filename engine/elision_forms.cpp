// Elided forms for the dictionary compiler.
#include "engine/elision_forms.h"

#include "engine/dictionary_builder.h"

namespace verbalyn {

std::optional<std::vector<std::string>> BuiltInElisions(std::string_view language) {
  if (language == "fr")
    return std::vector<std::string>{"l'", "d'",  "j'",     "m'",      "n'",      "s'",      "t'",
                                    "c'", "qu'", "jusqu'", "lorsqu'", "puisqu'", "quoiqu'", "presqu'"};
  if (language == "it")
    return std::vector<std::string>{"l'",    "d'",    "un'",    "all'",   "dall'", "dell'", "nell'",
                                    "sull'", "coll'", "quell'", "quest'", "c'",    "m'",    "t'",
                                    "s'",    "v'",    "n'",     "bell'",  "sant'"};
  if (language == "ca")
    return std::vector<std::string>{"l'", "d'", "m'", "t'", "s'", "n'"};
  return std::nullopt;
}

bool TakesElision(std::string_view word) {
  if (word.empty())
    return false;
  const auto first = static_cast<unsigned char>(word[0]);
  // Lower case: the capitals are the same letters with bit 0x20 clear.
  const unsigned char lower =
      (first >= 'A' && first <= 'Z') || (first >= 0xC0 && first <= 0xDD) ? first | 0x20 : first;
  if (std::string_view("aeiouyh").find(static_cast<char>(lower)) != std::string_view::npos)
    return true;
  // à to æ, è to ï, ò to ö, ø to ý, ÿ.
  return (lower >= 0xE0 && lower <= 0xE6) || (lower >= 0xE8 && lower <= 0xEF) ||
         (lower >= 0xF2 && lower <= 0xF6) || (lower >= 0xF8 && lower <= 0xFD) || lower == 0xFF;
}

WordSource WithElidedForms(const std::function<WordSource()>& base,
                           const std::vector<std::string>& elisions) {
  std::vector<WordSource> sources{base()};
  // For one elision the elided forms come in the order of the words they are made of.
  for (const std::string& elision : elisions) {
    sources.push_back([elision, words = base()](std::string& word) {
      while (words(word)) {
        if (TakesElision(word) && elision.size() + word.size() <= kMaxDictionaryWordLength) {
          word.insert(0, elision);
          return true;
        }
      }
      return false;
    });
  }
  return MergeAscending(std::move(sources));
}

} // namespace verbalyn
