// Feeds arbitrary bytes to the registry file parser: it must never crash, and whatever it reads,
// from a sound file or from the sound parts of a damaged one, must come back unchanged and sound
// through the text it writes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbalyn::device;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RegistryDamage damage;
  auto tree = ParseRegistryText(text, u"HKEY_CURRENT_USER", damage);
  if (!tree || damage.Found() != (damage.line > 0))
    std::abort();
  const std::string written = FormatRegistryText(*tree, u"HKEY_CURRENT_USER");
  auto again = ParseRegistryText(written, u"HKEY_CURRENT_USER", damage);
  if (!again || damage.Found() || !again->SameAs(*tree))
    std::abort();
  return 0;
}
