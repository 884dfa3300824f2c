// Temporary file, fsync, rename.
#include "tools/verbalyn/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace verbalyn::tools {

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  // Beside the target, so the rename stays within one file system. mkstemp replaces the six X in
  // place, and temp then holds the real name.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  // Takes the code as an argument and builds the message first, because close and unlink may
  // change errno.
  auto fail = [&](int code) {
    error = "cannot write '" + path + "': " + std::strerror(code);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  std::size_t written = 0;
  // A write may take fewer bytes than asked, so the loop resumes after those already written.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return fail(n < 0 ? errno : EIO);
    written += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private; a dictionary is for everyone to read.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a umask of 022 the mode becomes 0644. The data must reach the disk before the rename.
  if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0)
    return fail(errno);
  // The descriptor is given up here, so fail, which closes it, no longer fits.
  if (::close(fd) != 0) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

} // namespace verbalyn::tools
