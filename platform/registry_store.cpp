// The registry's files: locking, re-reading when another process changed them, atomic writes, and
// damaged files set aside.
#include "platform/registry_store.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/atomic_file.h"

namespace verbalyn::device {

namespace {

// The lock of a root's file, held for one read or change. A separate lock file keeps the lock
// across the rename that replaces the data file.
class FileLock {
public:
  explicit FileLock(const std::string& path) {
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FileLock() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

private:
  int fd_ = -1;
};

bool ReadAll(const std::string& path, std::string& text) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr)
    return false;
  char buffer[8192];
  std::size_t n;
  text.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    text.append(buffer, n);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

} // namespace

RegistryStore::RegistryStore(std::string path, std::u16string rootName)
    : path_(std::move(path)), rootName_(std::move(rootName)) {}

void RegistryStore::SetDefaultTree(std::unique_ptr<RegistryKey> tree) {
  std::lock_guard guard(mutex_);
  defaultTree_ = std::move(tree);
  stamp_ = Stamp{};
  tree_.reset();
}

RegistryStore::Stamp RegistryStore::StampOfFile() const {
  struct stat info {};
  if (::stat(path_.c_str(), &info) != 0)
    return Stamp{};
  return Stamp{static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
               static_cast<long long>(info.st_size), static_cast<long long>(info.st_ino)};
}

void RegistryStore::RefreshLocked() {
  const Stamp now = StampOfFile();
  if (tree_ && now == stamp_)
    return;
  stamp_ = now;
  std::string text;
  if (now.inode < 0 || !ReadAll(path_, text)) {
    tree_ = defaultTree_ ? defaultTree_->Clone() : std::make_unique<RegistryKey>();
    tree_->name = rootName_;
    return;
  }
  RegistryDamage damage;
  tree_ = ParseRegistryText(text, rootName_, damage);
  if (!damage.Found())
    return;
  // A damaged file is kept aside for a person to look at, and what was sound in it takes its
  // place, so that this process and the next read the same. Said once.
  std::string aside = path_ + ".damaged";
  for (int n = 1; std::filesystem::exists(aside); ++n)
    aside = path_ + ".damaged." + std::to_string(n);
  const bool moved = ::rename(path_.c_str(), aside.c_str()) == 0;
  const bool sound = !tree_->values.empty() || !tree_->subkeys.empty();
  // A file that could not be moved is not written over: it would be lost.
  const bool rewritten =
      moved && sound &&
      !support::WriteFileAtomically(path_.c_str(), FormatRegistryText(*tree_, rootName_), 0600);
  if (!reportedDamage_) {
    std::string more;
    if (damage.skippedLines > 1)
      more = ", " + std::to_string(damage.skippedLines) + " lines left out";
    std::fprintf(stderr, "verbalyn: the registry file %s is damaged (line %d: %s%s); %s%s; %s\n",
                 path_.c_str(), damage.line, damage.reason.c_str(), more.c_str(),
                 moved ? "it was kept as " : "it could not be moved aside", moved ? aside.c_str() : "",
                 !sound                ? "nothing in it could be read"
                 : rewritten || !moved ? "the rest was read"
                                       : "the rest was read but not written back");
    reportedDamage_ = true;
  }
  stamp_ = StampOfFile();
}

void RegistryStore::Read(const std::function<void(const RegistryKey& root)>& read) {
  std::lock_guard guard(mutex_);
  FileLock lock(path_);
  RefreshLocked();
  read(*tree_);
}

bool RegistryStore::Change(const std::function<bool(RegistryKey& root)>& change) {
  std::lock_guard guard(mutex_);
  FileLock lock(path_);
  RefreshLocked();
  auto changed = tree_->Clone();
  if (!change(*changed))
    return true;
  // A root's first file is for its user alone.
  const std::string text = FormatRegistryText(*changed, rootName_);
  if (const std::error_code failed = support::WriteFileAtomically(path_.c_str(), text, 0600))
    return false;
  tree_ = std::move(changed);
  stamp_ = StampOfFile();
  return true;
}

} // namespace verbalyn::device
