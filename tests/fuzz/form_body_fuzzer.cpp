// Feeds arbitrary bytes to the device page's form reader: it must never crash, a refused body
// leaves no fields, and what it accepts reads back the same once written out again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/device/form_body.h"

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  const char hex[] = "0123456789ABCDEF";
  out += '%';
  out += hex[byte >> 4];
  out += hex[byte & 0xF];
}

// Each value as UTF-8, every byte escaped.
std::string Written(const verbalyn::tools::FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty())
      out += '&';
    out += name + "=";
    for (std::size_t i = 0; i < value.size(); ++i) {
      char32_t c = value[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < value.size())
        c = 0x10000 + ((c - 0xD800) << 10) + (value[++i] - 0xDC00);
      if (c < 0x80) {
        AppendEscaped(out, static_cast<unsigned char>(c));
      } else if (c < 0x800) {
        AppendEscaped(out, static_cast<unsigned char>(0xC0 | (c >> 6)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | (c & 0x3F)));
      } else if (c < 0x10000) {
        AppendEscaped(out, static_cast<unsigned char>(0xE0 | (c >> 12)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | (c & 0x3F)));
      } else {
        AppendEscaped(out, static_cast<unsigned char>(0xF0 | (c >> 18)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | (c & 0x3F)));
      }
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
