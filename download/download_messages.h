// The download dialog's private messages.
#pragma once

#include "platform/messages.h"

namespace verbalyn {

// Posted by the dialog to itself when it opens: fetch and show the catalogue.
inline constexpr UINT DLM_FETCHCATALOGUE = WM_USER;
// Posted by the transfer worker when its transfer has ended (completed, failed or cancelled).
inline constexpr UINT DLM_DOWNLOADDONE = WM_USER + 1;

} // namespace verbalyn
