// A new content for an existing file, written to a temporary file beside it and renamed over it
// in one step: readers see the old content or the whole new one, never a part of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/host_file.h"
#include "support/atomic_file.h"

namespace verbalyn {

// The engine's side of support::AtomicFile: UTF-16 paths, the original's bits and owner taken
// from the file the engine holds locked, and a buffer so that a list goes out in few writes.
class ReplacementFile {
public:
  // Creates an empty temporary file in the directory of `path`, with the permission bits and, as
  // far as the host allows, the owner of `original` (the open file at `path`). IsOpen tells
  // whether that worked.
  ReplacementFile(const char16_t* path, const HostFile& original);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // False also once anything has failed; the temporary file is then gone. Destruction removes
  // it unless Commit succeeded.
  bool IsOpen() const { return file_ && file_->IsOpen(); }
  // Buffers `bytes`, writing out full buffers; fails once any write has failed.
  [[nodiscard]] bool Append(std::span<const std::uint8_t> bytes);
  // Writes what is buffered, forces it to the disk and renames the temporary file over `path`.
  // On failure the temporary file is removed and the file at `path` is untouched.
  [[nodiscard]] bool Commit();

private:
  [[nodiscard]] bool Flush();

  std::optional<support::AtomicFile> file_;
  std::size_t buffered_ = 0;
  std::uint8_t buffer_[4096] = {};
};

} // namespace verbalyn
