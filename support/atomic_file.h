// A new content for a file, written to a temporary file beside it and renamed over it in one
// step: readers see the old content or the whole new one, never a part of it, and a failure at
// any step leaves the old file as it was and no temporary file behind. A symbolic link is
// followed: its target is replaced, beside itself, and the link stays. Temporary files that
// killed saves left behind are removed by the next save in their directory.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <system_error>

namespace verbalyn::support {

// The bits of a new file as open(2) makes one by default: anyone may read and write it, as far
// as the umask allows.
inline constexpr std::uint32_t kOrdinaryFileMode = 0666;

// Permission bits (as chmod takes them) and owner of a file.
struct FileOwnership {
  std::uint32_t mode = 0;
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
};

// The replacement under way. Nothing is allocated while writing: paths are kept in fixed
// buffers of the host's path limit, and bytes go straight to the temporary file (callers
// buffer). Only the clearing of stale temporary files after a commit lists the directory through
// the C library. The temporary file is locked (flock) by its writer until the rename: that is
// how a save tells a live temporary file from a stale one.
class AtomicFile {
public:
  // Creates an empty temporary file in the directory of the file `path` names (through any
  // symbolic links), which gets the permission bits and, as far as the host allows, the owner of
  // that file; where there is none, `newFileMode` less the umask. IsOpen tells whether that
  // worked.
  AtomicFile(const char* path, std::uint32_t newFileMode);
  // The same, the bits and owner given: the engine takes them from the file it holds locked.
  AtomicFile(const char* path, const FileOwnership& ownership);
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Writes all of `bytes`; fails, and removes the temporary file, on any error, a short write
  // included, and once anything has failed.
  bool Write(std::span<const std::uint8_t> bytes);
  // Forces the content to the disk, renames the temporary file over `path` (or the file its
  // links lead to), removes stale temporary files beside it and makes the rename durable. On
  // failure the temporary file is removed and the file at `path` is untouched.
  bool Commit();
  // Why the first step that failed did (an errno value; EIO for a step a test made fail), or no
  // error.
  std::error_code Error() const { return error_; }

private:
  void Create(const char* path, const FileOwnership* ownership, std::uint32_t newFileMode);
  // Records `code` unless an earlier failure was recorded, then discards the temporary file.
  void Fail(int code);
  void Discard();
  void SyncDirectory();

  int fd_ = -1;
  bool committed_ = false;
  std::error_code error_;
  std::size_t directoryLength_ = 0; // bytes of target_ before its last '/', 0 when there is none
  char target_[PATH_MAX] = {};
  char temporary_[PATH_MAX] = {};
};

// Replaces the content of `path` with `bytes` through an AtomicFile; answers why it failed, or
// no error.
[[nodiscard]] std::error_code WriteFileAtomically(const char* path, std::span<const std::uint8_t> bytes,
                                                  std::uint32_t newFileMode);
[[nodiscard]] inline std::error_code WriteFileAtomically(const char* path, std::string_view bytes,
                                                         std::uint32_t newFileMode) {
  return WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                             newFileMode);
}
// The same with the bits and owner given, whatever the file at `path` has now: a backup takes
// those of the file it keeps.
[[nodiscard]] std::error_code WriteFileAtomically(const char* path, std::span<const std::uint8_t> bytes,
                                                  const FileOwnership& ownership);
[[nodiscard]] inline std::error_code WriteFileAtomically(const char* path, std::string_view bytes,
                                                         const FileOwnership& ownership) {
  return WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                             ownership);
}

} // namespace verbalyn::support
