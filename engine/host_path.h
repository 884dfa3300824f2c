// UTF-16 paths, as the engine's callers hand them over, turned into the host's file names.
#pragma once

#include <cstddef>

#include "engine/verbalyn_engine.h"

namespace verbalyn {

// A host file name in UTF-8. Every UTF-16 unit of a path of SC_MAX_PATH units takes at most
// three bytes (a surrogate pair takes four for two units).
struct HostPath {
  char bytes[(SC_MAX_PATH - 1) * 3 + 1] = {};
  const char* c_str() const { return bytes; }
};

// Number of units before the NUL, looking at no more than `limit` units; answers `limit` when
// no NUL was found among them.
std::size_t Utf16Length(const char16_t* text, std::size_t limit);

// Converts a NUL-terminated UTF-16 path. Fails for a null or empty path, a path that does not
// fit SC_MAX_PATH units with its terminator, and a path with an unpaired surrogate.
[[nodiscard]] bool ToHostPath(const char16_t* path, HostPath& out);

} // namespace verbalyn
