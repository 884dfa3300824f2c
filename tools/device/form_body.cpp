// The strict form reader.
#include "tools/device/form_body.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "support/hex_digits.h"
#include "support/utf_codec.h"

namespace verbalyn::tools {
namespace {

// Turns a posted body into named UTF-16 fields or refuses it whole. ParseFormBody splits at '&'
// and the first '=' before Unescape sees the value, so an escaped separator stays inside it. Names
// are not unescaped: ValidName judges them as sent.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%') {
      // The percent sign needs two characters after it: a value ending in "%4" has 2 left and is
      // refused.
      if (text.size() - i < 3)
        return std::nullopt;
      const int high = support::HexDigitValue(text[i + 1]);
      const int low = support::HexDigitValue(text[i + 2]);
      if (high < 0 || low < 0)
        return std::nullopt;
      // "%41" gives 4 * 16 + 1 = 65, 'A'. This is one byte, perhaps part of a longer UTF-8
      // sequence, so the encoding is checked only on the finished value.
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool ValidName(std::string_view name) {
  if (name.empty())
    return false;
  for (char c : name)
    if (c < 'a' || c > 'z')
      return false;
  return true;
}

} // namespace

bool ParseFormBody(std::string_view body, FormFields& fields) {
  fields.clear();
  if (body.empty())
    return false;
  FormFields read;
  std::size_t start = 0;
  for (;;) {
    // Without a further '&', find gives npos and min makes it the body's size, which ends the loop
    // below. After a trailing '&' the last pair is empty, has no '=' and is refused.
    const std::size_t end = std::min(body.find('&', start), body.size());
    const std::string_view pair = body.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos)
      return false;
    const std::string_view name = pair.substr(0, equals);
    const auto value = Unescape(pair.substr(equals + 1));
    if (!ValidName(name) || !value || read.count(std::string(name)) != 0)
      return false;
    const auto text = support::Utf8ToUtf16(*value, support::Malformed::Reject);
    if (!text)
      return false;
    read.emplace(std::string(name), *text);
    if (end == body.size())
      break;
    start = end + 1;
  }
  fields = std::move(read);
  return true;
}

} // namespace verbalyn::tools
