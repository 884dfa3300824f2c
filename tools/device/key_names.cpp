// The keypad's names.
#include "tools/device/key_names.h"

#include "platform/keys.h"

namespace verbalyn::tools {
namespace {

// Turns a key's name into its code, digits straight from the character and other names by an
// exact, case-sensitive search of a small table.
struct NamedKey {
  std::string_view name;
  BYTE code;
};

constexpr NamedKey kKeys[] = {
    {"soft1", VK_TSOFT1},    {"soft2", VK_TSOFT2},        {"action", VK_TACTION}, {"back", VK_TBACK},
    {"up", VK_TUP},          {"down", VK_TDOWN},          {"left", VK_TLEFT},     {"right", VK_TRIGHT},
    {"volup", VK_TVOLUMEUP}, {"voldown", VK_TVOLUMEDOWN},
};

} // namespace

std::optional<BYTE> KeyCodeOf(std::string_view name) {
  // The length test comes first, so an empty name is never indexed; "7" gives 0x37, while "12"
  // goes on to the table and finds nothing.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<BYTE>(name[0]); // the digit keys' codes are their characters
  for (const NamedKey& key : kKeys)
    if (key.name == name)
      return key.code;
  return std::nullopt;
}

} // namespace verbalyn::tools
