// Feeds arbitrary bytes to the device page's form reader: it must never crash, a refused body
// leaves no fields, and what it accepts reads back the same once written out again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/hex_digits.h"
#include "support/utf_codec.h"
#include "tools/device/form_body.h"

namespace {

// Each value as UTF-8, every byte escaped.
std::string Written(const verbalyn::tools::FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty())
      out += '&';
    out += name + "=";
    // What the reader accepted is well-formed, so it converts back under the strict policy.
    const auto utf8 = verbalyn::support::Utf16ToUtf8(value, verbalyn::support::Malformed::Reject);
    if (!utf8)
      std::abort();
    for (const char byte : *utf8) {
      out += '%';
      out += verbalyn::support::UpperHexDigit(static_cast<unsigned char>(byte) >> 4);
      out += verbalyn::support::UpperHexDigit(static_cast<unsigned char>(byte));
    }
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using verbalyn::tools::FormFields;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  FormFields fields;
  if (!verbalyn::tools::ParseFormBody(body, fields)) {
    if (!fields.empty())
      std::abort();
    return 0;
  }
  FormFields again;
  if (!verbalyn::tools::ParseFormBody(Written(fields), again) || again != fields)
    std::abort();
  return 0;
}
