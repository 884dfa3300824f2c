// A new content for an existing file, written to a temporary file beside it and renamed over it
// in one step: readers see the old content or the whole new one, never a part of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/host_file.h"
#include "engine/host_path.h"

namespace verbalyn {

class ReplacementFile {
public:
  // Creates an empty temporary file in the directory of `path`, with the permission bits and, as
  // far as the host allows, the owner of `original` (the open file at `path`). IsOpen tells
  // whether that worked.
  ReplacementFile(const char16_t* path, const HostFile& original);
  // Removes the temporary file unless Commit succeeded.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool IsOpen() const { return file_.IsOpen(); }
  // Buffers `bytes`, writing out full buffers; fails once any write has failed.
  [[nodiscard]] bool Append(std::span<const std::uint8_t> bytes);
  // Writes what is buffered, forces it to the disk and renames the temporary file over `path`.
  // On failure the temporary file is removed and the file at `path` is untouched.
  [[nodiscard]] bool Commit();

private:
  [[nodiscard]] bool Flush();
  void Discard();

  HostFile file_;
  bool failed_ = false;
  bool committed_ = false;
  HostPath target_;
  char temporary_[sizeof(HostPath::bytes) + 32] = {};
  std::size_t directoryLength_ = 0; // bytes of target_ before its last separator, 0 if none
  std::size_t buffered_ = 0;
  std::uint8_t buffer_[4096] = {};
};

} // namespace verbalyn
