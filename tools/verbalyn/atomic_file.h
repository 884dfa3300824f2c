// Writing a whole file so that it appears complete or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace verbalyn::tools {

// Writes `bytes` to a new file beside `path`, flushes it to disk and renames it over `path`.
// On any failure the old file (if any) stays as it was, the new one is removed, and `error`
// says what went wrong.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                       std::string& error);

} // namespace verbalyn::tools
