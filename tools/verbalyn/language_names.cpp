// The one table of languages, their tags and names, and the tag form itself.
#include "tools/verbalyn/language_names.h"

#include <cctype>

namespace verbalyn::tools {

namespace {

struct Language {
  std::string_view tag;
  std::string_view fileName;   // lower case: french.vld, french.udr
  std::string_view otherNames; // lower case UTF-8, separated by spaces: native and Emacs's names
};

// The first entry of a language stands for the language alone ("fr", "fr_CA"): en_US for English,
// as the word list of our default dictionary is American.
constexpr Language kLanguages[] = {
    {"en_US", "english", "american"},
    {"en_GB", "british", ""},
    {"en_CA", "canadian", ""},
    {"en_AU", "australian", ""},
    {"fr_FR", "french", "français francais francais7 francais8 francais-tex"},
    {"de_DE", "german", "deutsch deutsch8 german8 ngerman"},
    {"de_AT", "austrian", ""},
    {"de_CH", "swiss", "swiss8"},
    {"es_ES", "spanish", "español espanol castellano castellano8"},
    {"it_IT", "italian", "italiano"},
    {"pt_PT", "portuguese", "português portugues"},
    {"pt_BR", "brazilian", "brasileiro"},
    {"nl_NL", "dutch", "nederlands nederlands8"},
    {"da_DK", "danish", "dansk"},
    {"sv_SE", "swedish", "svenska"},
    {"nb_NO", "norwegian", "norsk norsk7-tex bokmål bokmal"},
    {"nn_NO", "nynorsk", ""},
    {"fi_FI", "finnish", "suomi"},
    {"is_IS", "icelandic", "íslenska islenska"},
    {"fo_FO", "faroese", "føroyskt"},
    {"ca_ES", "catalan", "català catala catalan8"},
    {"eu_ES", "basque", "euskara"},
    {"gl_ES", "galician", "galego"},
    {"ast_ES", "asturian", "asturianu"},
    {"an_ES", "aragonese", "aragonés"},
    {"oc_FR", "occitan", ""},
    {"br_FR", "breton", "brezhoneg"},
    {"ga_IE", "irish", "gaeilge"},
    {"gd_GB", "gaelic", "gàidhlig gaidhlig"},
    {"af_ZA", "afrikaans", ""},
    {"sq_AL", "albanian", "shqip"},
    {"lb_LU", "luxembourgish", "lëtzebuergesch"},
    {"rm_CH", "romansh", "rumantsch"},
    {"la", "latin", "latina"},
    {"id_ID", "indonesian", ""},
    {"ms_MY", "malay", "melayu"},
    {"sw_TZ", "swahili", "kiswahili"},
    // Languages Emacs names whose letters ISO 8859-1 lacks: asked for, they are at least named.
    {"cs_CZ", "czech", ""},
    {"pl_PL", "polish", ""},
    {"sk_SK", "slovak", ""},
    {"sl_SI", "slovenian", ""},
    {"ru_RU", "russian", "russianw"},
    {"he_IL", "hebrew", ""},
    {"eo", "esperanto", "esperanto-tex"},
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

// Calls `each` with every name of `language`, the file name first.
template <typename Each> void ForEachName(const Language& language, Each&& each) {
  each(language.fileName);
  std::string_view rest = language.otherNames;
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    each(rest.substr(0, space));
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
}

// The entry of `tag`, else the first of its language; null when the table has neither.
const Language* EntryFor(std::string_view tag) {
  for (const Language& language : kLanguages) {
    if (language.tag == tag)
      return &language;
  }
  for (const Language& language : kLanguages) {
    if (LanguageOfTag(language.tag) == LanguageOfTag(tag))
      return &language;
  }
  return nullptr;
}

} // namespace

std::string LanguageTagFor(std::string_view name) {
  const std::string lower = ToLower(name);
  for (const Language& language : kLanguages) {
    bool found = false;
    ForEachName(language, [&](std::string_view each) { found = found || each == lower; });
    if (found)
      return std::string(language.tag);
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

std::string LanguageFileName(std::string_view tag) {
  if (tag.empty())
    return {};
  const Language* language = EntryFor(tag);
  return std::string(language != nullptr ? language->fileName : tag);
}

std::vector<std::string> NamesOfTag(std::string_view tag) {
  std::vector<std::string> names;
  const bool bare = tag.find('_') == std::string_view::npos;
  for (const Language& language : kLanguages) {
    if (language.tag == tag || (bare && LanguageOfTag(language.tag) == tag))
      ForEachName(language, [&](std::string_view name) { names.emplace_back(name); });
  }
  return names;
}

} // namespace verbalyn::tools
