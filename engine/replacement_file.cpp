// Atomic replacement of a file on POSIX hosts: mkstemp beside the target, fsync, rename.
#include "engine/replacement_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/file_fault_seam.h"

namespace verbalyn {

namespace {
// A short fixed name keeps the temporary file inside the host's name limit whatever the
// target is called; the leading dot keeps it out of plain directory listings.
constexpr char kTemporaryName[] = ".verbalyn-save-XXXXXX";
} // namespace

ReplacementFile::ReplacementFile(const char16_t* path, const HostFile& original) {
  std::uint32_t mode = 0, owner = 0, group = 0;
  if (!original.Permissions(mode, owner, group) || !ToHostPath(path, target_))
    return;
  const char* lastSeparator = std::strrchr(target_.bytes, '/');
  directoryLength_ = lastSeparator ? static_cast<std::size_t>(lastSeparator - target_.bytes) : 0;
  std::size_t prefix = lastSeparator ? directoryLength_ + 1 : 0;
  std::memcpy(temporary_, target_.bytes, prefix);
  std::memcpy(temporary_ + prefix, kTemporaryName, sizeof kTemporaryName);
  if (FileStepFails(FileStep::CreateTemporary)) {
    temporary_[0] = 0;
    return;
  }
  const int fd = ::mkostemp(temporary_, O_CLOEXEC);
  if (fd < 0) {
    temporary_[0] = 0;
    return;
  }
  file_ = HostFile::FromDescriptor(fd);
  if (::fchmod(fd, mode) != 0) {
    Discard();
    return;
  }
  // Only a privileged saver can hand the file to its owner; anyone else owns both files anyway.
  if (::fchown(fd, owner, group) != 0) {
  }
}

ReplacementFile::~ReplacementFile() {
  if (!committed_)
    Discard();
}

void ReplacementFile::Discard() {
  static_cast<void>(file_.Close()); // the file is removed: how it closed no longer matters
  if (temporary_[0] != 0)
    ::unlink(temporary_);
  temporary_[0] = 0;
  failed_ = true;
}

bool ReplacementFile::Flush() {
  if (buffered_ != 0 && !failed_ && !file_.Write({buffer_, buffered_}))
    failed_ = true;
  buffered_ = 0;
  return !failed_;
}

bool ReplacementFile::Append(std::span<const std::uint8_t> bytes) {
  if (failed_ || !file_.IsOpen())
    return false;
  while (!bytes.empty()) {
    if (buffered_ == sizeof buffer_ && !Flush())
      return false;
    const std::size_t n = std::min(bytes.size(), sizeof buffer_ - buffered_);
    std::memcpy(buffer_ + buffered_, bytes.data(), n);
    buffered_ += n;
    bytes = bytes.subspan(n);
  }
  return true;
}

bool ReplacementFile::Commit() {
  if (committed_ || failed_ || !file_.IsOpen())
    return false;
  if (!Flush() || !file_.Sync() || !file_.Close()) {
    Discard();
    return false;
  }
  if (FileStepFails(FileStep::Rename) || ::rename(temporary_, target_.bytes) != 0) {
    Discard();
    return false;
  }
  committed_ = true;
  // Make the rename itself durable. It has happened, so a failure here changes nothing of the
  // outcome.
  char directory[sizeof(HostPath::bytes)] = ".";
  if (directoryLength_ != 0 || target_.bytes[0] == '/') {
    const std::size_t length = directoryLength_ != 0 ? directoryLength_ : 1;
    std::memcpy(directory, target_.bytes, length);
    directory[length] = 0;
  }
  const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    HostFile holder = HostFile::FromDescriptor(fd);
    ::fsync(fd);
  }
  return true;
}

} // namespace verbalyn
