// The catalogue file's tokens and records.
#include "download/catalogue.h"

#include <string>

#include "platform/dialog_api.h"
#include "settings/spell_settings.h"

namespace verbalyn {

namespace {

constexpr std::size_t kLongestToken = kCatalogueFieldCapacity - 1;

bool IsSeparator(std::uint8_t byte) { return byte == 0x0A || byte == 0x0D || byte == 0x2C; }

// A token as the file has it: its first 39 units, and whether more followed. The rest of a
// longer token is dropped with it, so that it cannot shift the fields behind it.
struct Token {
  std::u16string text;
  bool oversized = false;
};

std::vector<Token> Tokens(std::span<const std::uint8_t> text) {
  std::vector<Token> tokens;
  Token token;
  for (std::uint8_t byte : text) {
    if (byte == 0)
      break;
    if (IsSeparator(byte)) {
      if (!token.text.empty())
        tokens.push_back(std::move(token));
      token = {};
      continue;
    }
    if (token.text.size() == kLongestToken)
      token.oversized = true;
    else
      token.text.push_back(static_cast<char16_t>(byte));
  }
  if (!token.text.empty())
    tokens.push_back(std::move(token));
  return tokens;
}

void CopyToken(const Token& token, WCHAR (&field)[kCatalogueFieldCapacity]) {
  token.text.copy(field, kLongestToken);
  field[token.text.size()] = 0;
}

} // namespace

std::vector<CatalogueEntry> ParseCatalogue(std::span<const std::uint8_t> text) {
  std::vector<CatalogueEntry> entries;
  if (text.size() > kCatalogueLimit)
    return entries;
  const std::vector<Token> tokens = Tokens(text);
  if (tokens.empty() || tokens[0].oversized || _wcsicmp(tokens[0].text.c_str(), u"dictlist") != 0)
    return entries;
  for (std::size_t at = 1; at + 2 < tokens.size(); at += 3) {
    const Token& name = tokens[at];
    const Token& file = tokens[at + 2];
    // A cut name would be matched against the wrong language, a cut file name fetch another file.
    if (name.oversized || file.oversized || !IsPlainFileName(file.text))
      continue;
    CatalogueEntry entry;
    CopyToken(name, entry.name);
    entry.size = static_cast<DWORD>(_wtol(tokens[at + 1].text.c_str()));
    CopyToken(file, entry.file);
    entries.push_back(entry);
  }
  return entries;
}

bool IsPlainFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name.find(u"..") != std::u16string_view::npos)
    return false;
  for (char16_t unit : name) {
    const bool control = unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
    if (control || unit == u'/' || unit == u'\\' || unit == u':')
      return false;
  }
  return true;
}

bool IsInstalled(const CatalogueEntry& entry, const SpellSettings& settings) {
  for (int i = 0; i < settings.languageCount; ++i)
    if (LPCWSTR name = settings.LanguageName(i); name != nullptr && _wcsicmp(name, entry.name) == 0)
      return true;
  return false;
}

} // namespace verbalyn
