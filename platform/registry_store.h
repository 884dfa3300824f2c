// One root of the registry kept in its text file. Every read sees what any process last wrote;
// every change is made under the file's lock on top of the file as it is then, and written to a
// new file that is renamed over the old one, so no process loses another's keys.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/registry_text.h"

namespace verbalyn::device {

class RegistryStore {
public:
  RegistryStore(std::string path, std::u16string rootName);

  // Runs `read` on the current tree.
  void Read(const std::function<void(const RegistryKey& root)>& read);
  // Runs `change` on the current tree and writes the result when it answers true. False when the
  // file could not be written (the change is then not kept).
  [[nodiscard]] bool Change(const std::function<bool(RegistryKey& root)>& change);

  // A tree to stand in while the root has no file (the classes root's browser command).
  void SetDefaultTree(std::unique_ptr<RegistryKey> tree);

private:
  struct Stamp {
    long long mtime = -1;
    long long size = -1;
    long long inode = -1;
    bool operator==(const Stamp&) const = default;
  };
  // Brings `tree_` up to the file; the lock is held.
  void RefreshLocked();
  Stamp StampOfFile() const;

  std::string path_;
  std::u16string rootName_;
  std::mutex mutex_;
  std::unique_ptr<RegistryKey> tree_;
  std::unique_ptr<RegistryKey> defaultTree_;
  Stamp stamp_;
  bool reportedDamage_ = false;
};

} // namespace verbalyn::device
