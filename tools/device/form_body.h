// The bodies the device page posts: application/x-www-form-urlencoded fields, read strictly, so
// that a request the page would never send is refused whole rather than half understood.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace verbalyn::tools {

// Field name -> value (UTF-16, decoded from the UTF-8 of the body).
using FormFields = std::map<std::string, std::u16string>;

// Reads `body` as name=value pairs joined by '&', with '+' for a blank and %XX escapes. False (and
// `fields` empty) for anything else: an empty body, a pair without '=', an empty or repeated name,
// a name outside a-z, a bad escape, or a value that is not UTF-8.
[[nodiscard]] bool ParseFormBody(std::string_view body, FormFields& fields);

} // namespace verbalyn::tools
