// The engine's view of the host file system: an open file owned by RAII, locked against other
// openers for as long as it is open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace verbalyn {

// How other openers may use a file while we hold it open. Readers of a dictionary share it;
// "no sharing" is an exclusive lock that makes a second opener fail at once, in this process or
// another.
enum class FileSharing { SharedRead, Exclusive };

class HostFile {
public:
  HostFile() = default;
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  ~HostFile();

  // Opens an existing regular file for reading. Answers a closed file when the path cannot be
  // converted, the file is missing or no regular file, or the lock is held by someone else.
  [[nodiscard]] static HostFile OpenExisting(const char16_t* path, FileSharing sharing);
  // Opens a regular file for reading and writing with an exclusive lock, creating it empty when
  // it is missing. A lock that someone else holds (a save takes milliseconds) is waited for, up
  // to the update lock's patience. Answers a closed file when the path cannot be converted, the
  // file cannot be opened or created, it is no regular file, or the lock stays held past that
  // patience. The lock is taken on the file the path names once it is held, never on one a
  // saver has just renamed away.
  [[nodiscard]] static HostFile OpenForUpdate(const char16_t* path);

  bool IsOpen() const { return fd_ >= 0; }
  // Size of the open file; fails when the host cannot tell.
  [[nodiscard]] bool Size(std::uint64_t& size) const;
  // Reads exactly into `buffer` from the current position; fails on an error or early end.
  [[nodiscard]] bool ReadExactly(std::span<std::uint8_t> buffer);
  // Reads up to buffer.size() bytes; answers how many were read, or -1 on an error.
  [[nodiscard]] long ReadSome(std::span<std::uint8_t> buffer);
  // Reads until `buffer` is full or the file ends; answers the bytes read, or -1 on an error.
  [[nodiscard]] long ReadUpTo(std::span<std::uint8_t> buffer);
  // Permission bits and owner of the open file.
  [[nodiscard]] bool Permissions(std::uint32_t& mode, std::uint32_t& owner, std::uint32_t& group) const;
  int Descriptor() const { return fd_; }

private:
  explicit HostFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// How long OpenForUpdate waits for a lock held by another opener: 5000 ms unless a test that
// holds a lock on purpose shortens it. Answers the patience it replaces.
int SetUpdateLockPatience(int milliseconds);

// Whether anything is at `path` (a file, a directory, ...), readable or not; false also for a
// path that cannot be converted. Tells a missing file from one that cannot be opened.
bool HostPathExists(const char16_t* path);

// Reads a whole existing file into one new block. On failure `image` stays null.
[[nodiscard]] bool ReadWholeFile(const char16_t* path, FileSharing sharing,
                                 std::unique_ptr<std::uint8_t[]>& image, std::size_t& size);

} // namespace verbalyn
