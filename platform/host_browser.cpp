// Finding the host's browser command.
#include "platform/host_browser.h"

#include <cstdlib>
#include <unistd.h>

namespace verbalyn::device {

// A name with a slash bypasses $PATH, and `path` is then set even if the answer is false. A failed
// search leaves `path` unchanged.
bool FindExecutable(const std::string& program, std::string& path) {
  if (program.empty())
    return false;
  if (program.find('/') != std::string::npos) {
    path = program;
    return ::access(program.c_str(), X_OK) == 0;
  }
  const char* env = std::getenv("PATH");
  std::string dirs = env != nullptr ? env : "/usr/bin:/bin";
  std::size_t start = 0;
  // The `<=` lets an empty entry after a trailing colon be tried too; empty entries mean the
  // current directory.
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) {
      path = candidate;
      return true;
    }
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return false;
}

// Only the first entry of a colon-separated $BROWSER is used, without checking that it exists. If
// that entry is empty, xdg-open is tried.
std::string HostBrowserCommand() {
  if (const char* browser = std::getenv("BROWSER"); browser != nullptr && *browser != '\0') {
    std::string first(browser);
    first = first.substr(0, first.find(':'));
    if (!first.empty())
      return first;
  }
  std::string path;
  if (FindExecutable("xdg-open", path))
    return path;
  return {};
}

} // namespace verbalyn::device
