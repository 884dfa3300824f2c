// POSIX files for the engine: open with an advisory lock, size, read.
#include "engine/host_file.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "engine/host_path.h"

namespace verbalyn {

namespace {

std::atomic<int> updateLockPatience = 5000;

long long MonotonicMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Takes the exclusive lock of `fd`, polling until `deadline` (a MonotonicMilliseconds value):
// flock cannot wait for a limited time, and a signal to break a blocking wait would reach the
// program that loaded us (an editor, say). The pause grows, so a long save costs few wake-ups.
bool LockBefore(int fd, long long deadline) {
  long pause = 1;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
      return true;
    if (errno != EWOULDBLOCK && errno != EINTR)
      return false;
    const long long left = deadline - MonotonicMilliseconds();
    if (left <= 0)
      return false;
    const long wait = static_cast<long>(left < pause ? left : pause);
    const timespec interval{wait / 1000, (wait % 1000) * 1000000};
    ::nanosleep(&interval, nullptr);
    if (pause < 32)
      pause *= 2;
  }
}

} // namespace

int SetUpdateLockPatience(int milliseconds) { return updateLockPatience.exchange(milliseconds); }

HostFile::HostFile(HostFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

HostFile::~HostFile() {
  if (fd_ >= 0)
    ::close(fd_); // closing releases the lock
}

HostFile HostFile::OpenExisting(const char16_t* path, FileSharing sharing) {
  HostPath hostPath;
  if (!ToHostPath(path, hostPath))
    return {};
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return {};
  HostFile file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    return {};
  const int lock = sharing == FileSharing::Exclusive ? LOCK_EX : LOCK_SH;
  if (::flock(fd, lock | LOCK_NB) != 0)
    return {};
  return file;
}

HostFile HostFile::OpenForUpdate(const char16_t* path) {
  HostPath hostPath;
  if (!ToHostPath(path, hostPath))
    return {};
  // A saver renames its new file over the path while it holds the lock on the old one. An
  // opener that got the old file just before the rename gets its lock once the saver is done,
  // but that file is no longer the one the path names: open again, within the same patience.
  const long long deadline = MonotonicMilliseconds() + updateLockPatience.load();
  for (;;) {
    const int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
      return {};
    HostFile file(fd);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
      return {};
    if (!LockBefore(fd, deadline))
      return {};
    struct stat named {};
    if (::stat(hostPath.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      return file;
    if (MonotonicMilliseconds() >= deadline)
      return {};
  }
}

bool HostFile::Size(std::uint64_t& size) const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || info.st_size < 0)
    return false;
  size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

long HostFile::ReadSome(std::span<std::uint8_t> buffer) {
  if (fd_ < 0)
    return -1;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n >= 0 || errno != EINTR)
      return static_cast<long>(n);
  }
}

long HostFile::ReadUpTo(std::span<std::uint8_t> buffer) {
  long total = 0;
  while (!buffer.empty()) {
    const long n = ReadSome(buffer);
    if (n < 0)
      return -1;
    if (n == 0)
      break;
    total += n;
    buffer = buffer.subspan(static_cast<std::size_t>(n));
  }
  return total;
}

bool HostFile::Permissions(std::uint32_t& mode, std::uint32_t& owner, std::uint32_t& group) const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0)
    return false;
  mode = info.st_mode & 07777;
  owner = info.st_uid;
  group = info.st_gid;
  return true;
}

bool HostFile::ReadExactly(std::span<std::uint8_t> buffer) {
  while (!buffer.empty()) {
    const long n = ReadSome(buffer);
    if (n <= 0)
      return false;
    buffer = buffer.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

bool HostPathExists(const char16_t* path) {
  HostPath hostPath;
  struct stat info {};
  return ToHostPath(path, hostPath) && ::stat(hostPath.c_str(), &info) == 0;
}

bool ReadWholeFile(const char16_t* path, FileSharing sharing, std::unique_ptr<std::uint8_t[]>& image,
                   std::size_t& size) {
  image.reset();
  HostFile file = HostFile::OpenExisting(path, sharing);
  std::uint64_t fileSize = 0;
  if (!file.IsOpen() || !file.Size(fileSize) || fileSize > SIZE_MAX / 2)
    return false;
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[fileSize ? fileSize : 1]);
  if (!block)
    return false;
  if (!file.ReadExactly({block.get(), static_cast<std::size_t>(fileSize)}))
    return false;
  image = std::move(block);
  size = static_cast<std::size_t>(fileSize);
  return true;
}

} // namespace verbalyn
