// The catalogue file's tokens and records.
#include "download/catalogue.h"

#include <string>

#include "platform/dialog_api.h"
#include "settings/spell_settings.h"

namespace verbalyn {

namespace {

constexpr std::size_t kLongestToken = kCatalogueFieldCapacity - 1;

bool IsSeparator(std::uint8_t byte) { return byte == 0x0A || byte == 0x0D || byte == 0x2C; }

std::vector<std::u16string> Tokens(std::span<const std::uint8_t> text) {
  std::vector<std::u16string> tokens;
  std::u16string token;
  for (std::uint8_t byte : text) {
    if (byte == 0)
      break;
    if (IsSeparator(byte)) {
      if (!token.empty())
        tokens.push_back(std::move(token));
      token.clear();
      continue;
    }
    if (token.size() == kLongestToken) {
      tokens.push_back(std::move(token));
      token.clear();
    }
    token.push_back(static_cast<char16_t>(byte));
  }
  if (!token.empty())
    tokens.push_back(std::move(token));
  return tokens;
}

void CopyToken(const std::u16string& token, WCHAR (&field)[kCatalogueFieldCapacity]) {
  token.copy(field, kLongestToken);
  field[std::min(token.size(), kLongestToken)] = 0;
}

} // namespace

std::vector<CatalogueEntry> ParseCatalogue(std::span<const std::uint8_t> text) {
  std::vector<CatalogueEntry> entries;
  if (text.size() > kCatalogueLimit)
    return entries;
  const std::vector<std::u16string> tokens = Tokens(text);
  if (tokens.empty() || _wcsicmp(tokens[0].c_str(), u"dictlist") != 0)
    return entries;
  for (std::size_t at = 1; at + 2 < tokens.size(); at += 3) {
    const std::u16string& file = tokens[at + 2];
    if (!IsPlainFileName(file))
      continue;
    CatalogueEntry entry;
    CopyToken(tokens[at], entry.name);
    entry.size = static_cast<DWORD>(_wtol(tokens[at + 1].c_str()));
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
