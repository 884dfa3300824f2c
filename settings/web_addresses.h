// The maker's two web addresses: the download server the dictionaries come from and the web site
// the About box and the download dialog name. Settings of the local machine's key, which the
// resident shell keeps its own settings under; read at each use, so that a value written while the
// program runs is seen by the next dialog.
#pragma once

#include <string>

namespace verbalyn {

// HKEY_LOCAL_MACHINE key of the two addresses (and of the shell's settings).
inline constexpr const char16_t* kMachineKeyPath = u"Software\\Quorvane\\Verbalyn";
inline constexpr const char16_t* kDefaultWebAddress = u"http://www.quorvane.com";

// REG_SZ "DownloadServerUrl": scheme and host, no trailing slash. The default when the value is
// missing, empty or longer than 259 units.
std::u16string DownloadServerUrl();
// DownloadServerUrl followed by "/install/verbalyn/": every downloaded file's URL is this and its
// name.
std::u16string DownloadFolderUrl();
// REG_SZ "WebSiteUrl", the root of the maker's web site; the default as above.
std::u16string WebSiteUrl();
// The web site's address as the person reads it: WebSiteUrl without "http://" or "https://".
std::u16string WebSiteText();

} // namespace verbalyn
