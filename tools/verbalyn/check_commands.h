// `verbalyn list`, `verbalyn suggest` and `verbalyn pipe` (ispell's -a): checking text.
#pragma once

#include <istream>
#include <ostream>

#include "tools/verbalyn/check_options.h"

namespace verbalyn::tools {

// Exit codes: 0 done (list: also when words were misspelled, unless --fail), 1 misspellings
// with --fail, 2 errors (bad option, missing dictionary, unreadable file).
int RunList(const CheckOptions& options);
int RunSuggest(const CheckOptions& options);
int RunPipe(const CheckOptions& options, std::istream& in, std::ostream& out);

// The banner of the ispell pipe, also printed by -v and -vv.
std::string IspellBanner();

} // namespace verbalyn::tools
