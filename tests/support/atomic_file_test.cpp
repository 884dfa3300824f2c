// Atomic file replacement: the new content replaces the old whole, the old file's permission
// bits survive, a symbolic link's target is replaced and the link kept, killed saves' temporary
// files are cleared, and a failure at any step leaves the old file byte for byte and no temporary.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/atomic_file.h"
#include "support/file_fault_seam.h"
#include "tests/support/failing_file_step.h"
#include "tests/support/temp_dir.h"

namespace verbalyn::support {
namespace {

using testing::TempDir;

// Saves real files in a TempDir and then checks content, mode bits and directory listing, so that
// a leftover temporary file shows up as an extra name. WriteFileAtomically answers a
// std::error_code, which is true on failure: ASSERT_FALSE around a save means that it succeeded.
// The later tests add links, locks held by another writer, and steps made to fail through
// FailingFileStep. ModeOf answers 0xFFFFFFFF when stat fails, a value that no mode masked with
// 07777 can equal.
std::uint32_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0xFFFFFFFF;
}

// Sets the umask for one test.
class UmaskGuard {
public:
  // umask sets the new mask and returns the old one in a single call. The mask belongs to the
  // whole process, so without the restore later tests would create files with other modes.
  explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskGuard() { ::umask(old_); }

private:
  mode_t old_;
};

TEST(AtomicFile, ReplacesTheContentAndLeavesNothingElse) {
  TempDir dir;
  // The old text is the longer one, so overwriting in place without truncating would leave its
  // tail and fail the comparison.
  dir.Write("file", std::string("old content, longer than the new"));
  ASSERT_FALSE(WriteFileAtomically(dir.File("file").c_str(), std::string_view("new"), 0600));
  EXPECT_EQ(dir.Read("file"), "new");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"file"});
}

TEST(AtomicFile, KeepsTheBitsOfTheFileItReplaces) {
  TempDir dir;
  dir.Write("file", std::string("old"));
  ASSERT_EQ(::chmod(dir.File("file").c_str(), 0751), 0);
  // The 0600 passed here differs from the file's 0751, which shows that the mode argument gives
  // way to the bits of an existing file.
  ASSERT_FALSE(WriteFileAtomically(dir.File("file").c_str(), std::string_view("new"), 0600));
  EXPECT_EQ(ModeOf(dir.File("file")), 0751u);
}

TEST(AtomicFile, GivesANewFileItsModeLessTheUmask) {
  TempDir dir;
  UmaskGuard mask(027);
  ASSERT_FALSE(WriteFileAtomically(dir.File("new").c_str(), std::string_view("text"), kOrdinaryFileMode));
  EXPECT_EQ(dir.Read("new"), "text");
  // A mask of 027 takes away the group's write bit and all bits of others: 0666, for example,
  // becomes 0640.
  EXPECT_EQ(ModeOf(dir.File("new")), 0640u);
}

TEST(AtomicFile, TakesTheBitsItIsGiven) {
  TempDir dir;
  dir.Write("file", std::string("old"));
  // The process's own user and group are given because an ordinary process may not hand a file to
  // another user.
  AtomicFile file(dir.File("file").c_str(), FileOwnership{0604, ::getuid(), ::getgid()});
  ASSERT_TRUE(file.IsOpen());
  ASSERT_TRUE(file.Write({reinterpret_cast<const std::uint8_t*>("new"), 3}));
  ASSERT_TRUE(file.Commit());
  EXPECT_FALSE(file.Commit()); // once only
  EXPECT_EQ(dir.Read("file"), "new");
  EXPECT_EQ(ModeOf(dir.File("file")), 0604u);
}

TEST(AtomicFile, DestroyedBeforeCommitLeavesTheOldFile) {
  TempDir dir;
  dir.Write("file", std::string("old"));
  {
    // The inner block ends the object's life before the checks below, so they see what the
    // destructor left.
    AtomicFile file(dir.File("file").c_str(), 0600);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.Write({reinterpret_cast<const std::uint8_t*>("new"), 3}));
    EXPECT_EQ(dir.Names().size(), 2u); // the temporary is beside it meanwhile
  }
  EXPECT_EQ(dir.Read("file"), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"file"});
}

TEST(AtomicFile, AMissingDirectoryIsTheHostsError) {
  TempDir dir;
  // Comparing error codes compares the category as well as the number, so ENOENT in another
  // category would not pass.
  EXPECT_EQ(WriteFileAtomically(dir.File("gone/file").c_str(), std::string_view("x"), 0600),
            std::error_code(ENOENT, std::system_category()));
  EXPECT_TRUE(dir.Names().empty());
}

TEST(AtomicFile, ReplacesWhatASymbolicLinkNamesAndKeepsTheLink) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("real").c_str(), 0700), 0);
  dir.Write("real/file", std::string("old"));
  ASSERT_EQ(::chmod(dir.File("real/file").c_str(), 0604), 0);
  ASSERT_EQ(::symlink("real/file", dir.File("near").c_str()), 0);             // relative to its directory
  ASSERT_EQ(::symlink(dir.File("near").c_str(), dir.File("far").c_str()), 0); // a chain, absolute
  ASSERT_EQ(::symlink("real/missing", dir.File("dangling").c_str()), 0);
  // The save has to follow far to near to real/file; replacing at the first link would turn far
  // into an ordinary file.
  ASSERT_FALSE(WriteFileAtomically(dir.File("far").c_str(), std::string_view("new"), 0600));
  ASSERT_FALSE(WriteFileAtomically(dir.File("dangling").c_str(), std::string_view("made"), 0600));
  EXPECT_EQ(dir.Read("real/file"), "new");
  EXPECT_EQ(ModeOf(dir.File("real/file")), 0604u);
  EXPECT_EQ(dir.Read("real/missing"), "made"); // made where the link points
  for (const char* link : {"near", "far", "dangling"}) {
    struct stat info {};
    // lstat describes the link itself, where stat would follow it and report the target.
    ASSERT_EQ(::lstat(dir.File(link).c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
  }
  // Names does not descend into real, so this list shows only that nothing was left beside the
  // links.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"dangling", "far", "near", "real"}));
}

TEST(AtomicFile, ASaveRemovesStaleTemporariesButNoneAWriterHolds) {
  TempDir dir;
  dir.Write("file", std::string("old"));
  // Stale1 and Alive1 have six characters after the prefix and Stale22 has seven, so the last does
  // not count as a temporary name and outlives both saves.
  dir.Write(".verbalyn-save-Stale1", std::string("left by a killed save"));
  dir.Write(".verbalyn-save-Stale22", std::string("not a name of ours"));
  dir.Write(".verbalyn-save-Alive1", std::string("being written"));
  // A writer holds the lock of its temporary file until it has renamed it.
  const int alive = ::open(dir.File(".verbalyn-save-Alive1").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(alive, 0);
  // flock ties the lock to this open file description, so the save's own open of the same file
  // conflicts with it even within one process.
  ASSERT_EQ(::flock(alive, LOCK_EX), 0);
  ASSERT_FALSE(WriteFileAtomically(dir.File("file").c_str(), std::string_view("new"), 0600));
  EXPECT_EQ(dir.Names(),
            (std::vector<std::string>{".verbalyn-save-Alive1", ".verbalyn-save-Stale22", "file"}));
  ::close(alive); // the writer was killed
  // Closing the only descriptor dropped the lock, so this save may clear Alive1 as well.
  ASSERT_FALSE(WriteFileAtomically(dir.File("file").c_str(), std::string_view("newer"), 0600));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{".verbalyn-save-Stale22", "file"}));
  EXPECT_EQ(dir.Read("file"), "newer");
}

class FailedStep : public ::testing::TestWithParam<FileStep> {};

TEST_P(FailedStep, LeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  dir.Write("file", std::string("old"));
  ASSERT_EQ(::chmod(dir.File("file").c_str(), 0640), 0);
  {
    // The hook is installed for this block only.
    testing::FailingFileStep failing(GetParam());
    EXPECT_EQ(WriteFileAtomically(dir.File("file").c_str(), std::string_view("new"), 0600),
              std::error_code(EIO, std::system_category()));
    // True means an error here; the listing below also proves that no file "new" came into being.
    EXPECT_TRUE(WriteFileAtomically(dir.File("new").c_str(), std::string_view("new"), 0600));
  }
  EXPECT_EQ(dir.Read("file"), "old");
  EXPECT_EQ(ModeOf(dir.File("file")), 0640u);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"file"});
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FailedStep, testing::kEveryFileStep, testing::FileStepName);

} // namespace
} // namespace verbalyn::support
