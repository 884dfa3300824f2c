// Tags from names: the tag form itself, or a table of language names.
#include "tools/enchant/language_tags.h"

#include <cctype>

namespace verbalyn::enchant {

namespace {

struct NamedLanguage {
  const char* name; // lower case, UTF-8
  const char* tag;
};

constexpr NamedLanguage kLanguages[] = {
    {"english", "en_US"},   {"american", "en_US"},   {"british", "en_GB"},    {"french", "fr_FR"},
    {"français", "fr_FR"},  {"francais", "fr_FR"},   {"german", "de_DE"},     {"deutsch", "de_DE"},
    {"spanish", "es_ES"},   {"español", "es_ES"},    {"espanol", "es_ES"},    {"italian", "it_IT"},
    {"italiano", "it_IT"},  {"portuguese", "pt_PT"}, {"português", "pt_PT"},  {"portugues", "pt_PT"},
    {"brazilian", "pt_BR"}, {"dutch", "nl_NL"},      {"nederlands", "nl_NL"}, {"danish", "da_DK"},
    {"dansk", "da_DK"},     {"swedish", "sv_SE"},    {"svenska", "sv_SE"},    {"norwegian", "nb_NO"},
    {"norsk", "nb_NO"},     {"finnish", "fi_FI"},    {"suomi", "fi_FI"},      {"icelandic", "is_IS"},
    {"íslenska", "is_IS"},  {"catalan", "ca_ES"},    {"català", "ca_ES"},     {"basque", "eu_ES"},
    {"euskara", "eu_ES"},   {"galician", "gl_ES"},   {"galego", "gl_ES"},     {"irish", "ga_IE"},
    {"gaeilge", "ga_IE"},   {"afrikaans", "af_ZA"},  {"albanian", "sq_AL"},   {"faroese", "fo_FO"},
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool AllLetters(std::string_view s) {
  for (char c : s) {
    if (!IsAsciiLetter(c))
      return false;
  }
  return true;
}

// "fr", "fr_FR", "fr-FR", "ast_ES": two or three letters, then optionally a two-letter region.
bool LooksLikeTag(std::string_view name) {
  const std::size_t cut = name.find_first_of("_-");
  const std::string_view language = name.substr(0, cut);
  if (language.size() < 2 || language.size() > 3 || !AllLetters(language))
    return false;
  if (cut == std::string_view::npos)
    return true;
  const std::string_view region = name.substr(cut + 1);
  return region.size() == 2 && AllLetters(region);
}

// Lower case for ASCII and for the capitals of ISO 8859-1 in UTF-8 (U+00C0 to U+00DE but the
// multiplication sign: C3 80 to C3 9E become C3 A0 to C3 BE).
std::string ToLower(std::string_view name) {
  std::string lower;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    lower.push_back(static_cast<char>(std::tolower(c)));
    if (c == 0xC3 && i + 1 < name.size()) {
      const unsigned char next = static_cast<unsigned char>(name[++i]);
      lower.push_back(static_cast<char>(next >= 0x80 && next <= 0x9E && next != 0x97 ? next + 0x20 : next));
    }
  }
  return lower;
}

} // namespace

std::string LanguageTagFor(std::string_view name) {
  const std::string lower = ToLower(name);
  for (const NamedLanguage& language : kLanguages) {
    if (lower == language.name)
      return language.tag;
  }
  if (!LooksLikeTag(name))
    return {};
  std::string tag;
  bool region = false;
  for (char c : name) {
    if (c == '-' || c == '_') {
      region = true;
      tag.push_back('_');
    } else {
      tag.push_back(static_cast<char>(region ? std::toupper(static_cast<unsigned char>(c))
                                             : std::tolower(static_cast<unsigned char>(c))));
    }
  }
  return tag;
}

std::string_view LanguageOfTag(std::string_view tag) { return tag.substr(0, tag.find('_')); }

} // namespace verbalyn::enchant
