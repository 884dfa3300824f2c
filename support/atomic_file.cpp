// Atomic replacement of a file on POSIX hosts: a fresh file beside the target, fsync, rename,
// fsync of the directory.
#include "support/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "support/file_fault_seam.h"

namespace verbalyn::support {

namespace {

// A short fixed name keeps the temporary file inside the host's name limit whatever the target
// is called; the leading dot keeps it out of plain directory listings. The X's become letters.
constexpr char kTemporaryName[] = ".verbalyn-save-XXXXXX";
constexpr std::size_t kUniqueLetters = 6;
constexpr int kCreateAttempts = 100;
constexpr int kMaxLinkHops = 40; // as the kernel's own limit on links in one lookup

bool IsTemporaryName(const char* name) {
  constexpr std::size_t kFixed = sizeof kTemporaryName - 1 - kUniqueLetters;
  return std::strlen(name) == sizeof kTemporaryName - 1 && std::memcmp(name, kTemporaryName, kFixed) == 0;
}

// Follows symbolic links from `path` in place, so that the file replaced is the link's target
// and the link itself stays. A chain that ends at a missing name ends there: the new file is
// made where the link points. Answers 0 or an errno value.
int ResolveLinks(char* path, std::size_t capacity) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path, &info) != 0 || !S_ISLNK(info.st_mode))
      return 0;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(path, link, sizeof link - 1);
    if (n <= 0)
      return n < 0 ? errno : ENOENT;
    link[n] = 0;
    // A relative link is read from the link's own directory.
    const char* lastSeparator = link[0] == '/' ? nullptr : std::strrchr(path, '/');
    const std::size_t prefix = lastSeparator ? static_cast<std::size_t>(lastSeparator - path) + 1 : 0;
    if (prefix + static_cast<std::size_t>(n) + 1 > capacity)
      return ENAMETOOLONG;
    std::memcpy(path + prefix, link, static_cast<std::size_t>(n) + 1);
  }
  return ELOOP;
}

// Removes the temporary files of saves that were killed before they could. A writer holds the
// lock of its temporary file from creation to rename, so a file whose lock can be taken, and
// that still has its name, belongs to nobody. Best effort: what cannot be removed stays.
void RemoveStaleTemporaries(int directory) {
  const int listing = ::dup(directory);
  if (listing < 0)
    return;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsTemporaryName(entry->d_name))
      continue;
    const int fd = ::openat(directory, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(directory, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlinkat(directory, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(entries);
}

// Letters for the X's of a temporary name, different for every call in this process and, by the
// process id and the clock, from those of other processes.
void FillUnique(char* letters) {
  static std::atomic<std::uint64_t> calls = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t x = (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
                    (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                    (calls.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  x ^= x >> 30; // mixed as splitmix64 does, so that neighbouring inputs give unlike names
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (std::size_t i = 0; i < kUniqueLetters; ++i, x /= sizeof kAlphabet - 1)
    letters[i] = kAlphabet[x % (sizeof kAlphabet - 1)];
}

} // namespace

AtomicFile::AtomicFile(const char* path, std::uint32_t newFileMode) {
  struct stat info {};
  if (::stat(path, &info) == 0) {
    const FileOwnership ownership{static_cast<std::uint32_t>(info.st_mode & 07777), info.st_uid, info.st_gid};
    Create(path, &ownership, newFileMode);
  } else if (errno == ENOENT) {
    Create(path, nullptr, newFileMode);
  } else {
    Fail(errno);
  }
}

AtomicFile::AtomicFile(const char* path, const FileOwnership& ownership) { Create(path, &ownership, 0); }

AtomicFile::~AtomicFile() {
  if (!committed_)
    Discard();
}

void AtomicFile::Create(const char* path, const FileOwnership* ownership, std::uint32_t newFileMode) {
  const std::size_t length = std::strlen(path);
  if (length == 0)
    return Fail(ENOENT);
  if (length >= sizeof target_)
    return Fail(ENAMETOOLONG);
  std::memcpy(target_, path, length + 1);
  if (const int error = ResolveLinks(target_, sizeof target_); error != 0)
    return Fail(error);
  const char* lastSeparator = std::strrchr(target_, '/');
  directoryLength_ = lastSeparator ? static_cast<std::size_t>(lastSeparator - target_) : 0;
  const std::size_t prefix = lastSeparator ? directoryLength_ + 1 : 0;
  if (prefix + sizeof kTemporaryName > sizeof temporary_)
    return Fail(ENAMETOOLONG);
  if (FileStepFails(FileStep::CreateTemporary))
    return Fail(EIO);
  std::memcpy(temporary_, target_, prefix);
  char* const name = temporary_ + prefix;
  // An existing file's bits are set below, once the file is ours alone; a new one's are the
  // creation mode, which the umask reduces.
  const mode_t createMode = ownership != nullptr ? 0600 : static_cast<mode_t>(newFileMode);
  int error = EEXIST;
  for (int attempt = 0; attempt < kCreateAttempts && error == EEXIST; ++attempt) {
    std::memcpy(name, kTemporaryName, sizeof kTemporaryName);
    FillUnique(name + sizeof kTemporaryName - 1 - kUniqueLetters);
    fd_ = ::open(temporary_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    error = fd_ >= 0 ? 0 : errno;
    if (fd_ < 0)
      continue;
    // The lock, held until the rename, tells other savers' clearing that this file is alive. One
    // that took it in the instant before us has removed the name: take another.
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && info.st_nlink == 0) {
      ::close(std::exchange(fd_, -1));
      error = EEXIST;
    }
  }
  if (fd_ < 0) {
    temporary_[0] = 0; // the name is not ours: another file may have it
    return Fail(error);
  }
  if (ownership == nullptr)
    return;
  // Only a privileged saver can hand the file to its owner; anyone else owns both files anyway.
  // The owner goes first, since a change of owner may clear bits that chmod then sets.
  if (::fchown(fd_, ownership->owner, ownership->group) != 0) {
  }
  if (::fchmod(fd_, static_cast<mode_t>(ownership->mode)) != 0)
    Fail(errno);
}

void AtomicFile::Fail(int code) {
  if (!error_)
    error_ = std::error_code(code, std::system_category());
  Discard();
}

void AtomicFile::Discard() {
  if (fd_ >= 0)
    ::close(std::exchange(fd_, -1));
  if (temporary_[0] != 0)
    ::unlink(temporary_);
  temporary_[0] = 0;
}

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0)
    return false;
  if (FileStepFails(FileStep::Write)) {
    Fail(EIO);
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      Fail(n < 0 ? errno : EIO);
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0 || committed_)
    return false;
  if (FileStepFails(FileStep::Sync)) {
    Fail(EIO);
    return false;
  }
  if (::fsync(fd_) != 0) {
    Fail(errno);
    return false;
  }
  if (FileStepFails(FileStep::Rename)) {
    Fail(EIO);
    return false;
  }
  // Still open, so still locked: no other saver's clearing takes the file for a stale one.
  if (::rename(temporary_, target_) != 0) {
    Fail(errno);
    return false;
  }
  ::close(std::exchange(fd_, -1)); // the data is on the disk: nothing is left to fail
  committed_ = true;
  SyncDirectory();
  return true;
}

void AtomicFile::SyncDirectory() {
  // The rename has happened, so a failure here changes nothing of the outcome. The temporary's
  // name is done with: its buffer holds the directory's. Stale temporary files beside ours go
  // before the directory is made durable, so their removal is too.
  if (directoryLength_ != 0 || target_[0] == '/') {
    const std::size_t length = directoryLength_ != 0 ? directoryLength_ : 1;
    std::memcpy(temporary_, target_, length);
    temporary_[length] = 0;
  } else {
    std::memcpy(temporary_, ".", 2);
  }
  const int fd = ::open(temporary_, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  temporary_[0] = 0;
  if (fd >= 0) {
    RemoveStaleTemporaries(fd);
    ::fsync(fd);
    ::close(fd);
  }
}

namespace {

std::error_code WriteAndCommit(AtomicFile& file, std::span<const std::uint8_t> bytes) {
  if (file.Write(bytes) && file.Commit())
    return {};
  return file.Error();
}

} // namespace

std::error_code WriteFileAtomically(const char* path, std::span<const std::uint8_t> bytes,
                                    std::uint32_t newFileMode) {
  AtomicFile file(path, newFileMode);
  return WriteAndCommit(file, bytes);
}

std::error_code WriteFileAtomically(const char* path, std::span<const std::uint8_t> bytes,
                                    const FileOwnership& ownership) {
  AtomicFile file(path, ownership);
  return WriteAndCommit(file, bytes);
}

} // namespace verbalyn::support
