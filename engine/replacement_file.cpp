// The engine's buffered replacement of a file, over the support library's atomic one.
#include "engine/replacement_file.h"

#include <algorithm>
#include <cstring>

#include "engine/host_path.h"

namespace verbalyn {

// Bytes gather in a 4096-byte buffer, pass to the temporary file through Flush, and reach the
// target path only through Commit. When the original's permissions cannot be read or the path
// cannot be converted, file_ stays empty and every later Append or Commit fails.
ReplacementFile::ReplacementFile(const char16_t* path, const HostFile& original) {
  support::FileOwnership ownership;
  HostPath target;
  if (original.Permissions(ownership.mode, ownership.owner, ownership.group) && ToHostPath(path, target))
    file_.emplace(target.c_str(), ownership);
}

bool ReplacementFile::Flush() {
  if (!IsOpen())
    return false;
  const bool written = buffered_ == 0 || file_->Write({buffer_, buffered_});
  buffered_ = 0;
  return written;
}

bool ReplacementFile::Append(std::span<const std::uint8_t> bytes) {
  if (!IsOpen())
    return false;
  while (!bytes.empty()) {
    // A full buffer goes out only when more bytes follow, so one just filled waits for the next
    // call.
    if (buffered_ == sizeof buffer_ && !Flush())
      return false;
    const std::size_t n = std::min(bytes.size(), sizeof buffer_ - buffered_);
    std::memcpy(buffer_ + buffered_, bytes.data(), n);
    buffered_ += n;
    bytes = bytes.subspan(n);
  }
  return true;
}

bool ReplacementFile::Commit() { return Flush() && file_->Commit(); }

} // namespace verbalyn
