// The maker's web addresses from the local machine's key.
#include "settings/web_addresses.h"

#include "platform/registry_api.h"
#include "settings/language_entry.h"
#include "settings/registry_values.h"

namespace verbalyn {

namespace {

// Reads an address from the local machine's registry key, opening and closing the key at each
// call, and answers the built-in default when the key cannot be opened or the value cannot be
// read.
std::u16string StoredAddress(const char16_t* name) {
  WCHAR address[kPathCapacity] = {};
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMachineKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return kDefaultWebAddress;
  const bool read = ReadStringValue(key, name, address, kPathCapacity);
  RegCloseKey(key);
  return read ? std::u16string(address) : std::u16string(kDefaultWebAddress);
}

} // namespace

std::u16string DownloadServerUrl() { return StoredAddress(u"DownloadServerUrl"); }

std::u16string DownloadFolderUrl() { return DownloadServerUrl() + u"/install/verbalyn/"; }

std::u16string WebSiteUrl() { return StoredAddress(u"WebSiteUrl"); }

std::u16string WebSiteText() {
  std::u16string address = WebSiteUrl();
  // Only the start of the address is compared, so a scheme further in stays. The order of the two
  // does not matter, as neither begins with the other.
  for (std::u16string_view scheme : {u"http://", u"https://"})
    if (address.compare(0, scheme.size(), scheme) == 0)
      return address.substr(scheme.size());
  return address;
}

} // namespace verbalyn
