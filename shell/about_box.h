// The About box (dialog 112): the program's name, version and rights, and a link to the maker's
// web site drawn like a hyperlink that opens the site in the device's browser.
#pragma once

#include "platform/types.h"

namespace verbalyn {

// The rights line, short enough for the three lines its label shows in the phone's fixed-width
// font. The maker's web site is a setting (WebSiteUrl); the link shows its address and opens its
// page for phones.
inline constexpr const char16_t* MakerRightsLine = u"\u00A9 Quorvane.\nAll rights reserved.";
inline constexpr const char16_t* kAboutLinkPath = u"/mobile";

// Runs the box modally over `owner`.
void ShowAboutBox(HWND owner);
// Starts the browser named by the classes root's "http" (else "urlfile") open command on `url`;
// the command is cut at its last blank, which drops the URL's placeholder. True when a browser
// process was started.
[[nodiscard]] bool OpenWebLink(LPCWSTR url);
// Draws button 1006 as an underlined light link: blue, purple while pressed or checked.
void DrawLinkButton(const DRAWITEMSTRUCT& item);

} // namespace verbalyn
