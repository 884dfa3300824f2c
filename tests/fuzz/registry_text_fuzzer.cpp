// Feeds arbitrary bytes to the registry file parser: it must never crash, and whatever it accepts
// must come back unchanged through the text it writes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbalyn::device;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RegistryParseError error;
  auto tree = ParseRegistryText(text, u"HKEY_CURRENT_USER", error);
  if (!tree)
    return 0;
  const std::string written = FormatRegistryText(*tree, u"HKEY_CURRENT_USER");
  auto again = ParseRegistryText(written, u"HKEY_CURRENT_USER", error);
  if (!again || !again->SameAs(*tree))
    std::abort();
  return 0;
}
