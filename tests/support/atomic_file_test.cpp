// Atomic file replacement: the new content replaces the old whole, the old file's permission
// bits survive, and a failure at any step leaves the old file byte for byte and no temporary.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/atomic_file.h"
#include "support/file_fault_seam.h"
#include "tests/support/failing_file_step.h"
#include "tests/support/temp_dir.h"

namespace verbalyn::support {
namespace {

using testing::TempDir;

std::uint32_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0xFFFFFFFF;
}

// Sets the umask for one test.
class UmaskGuard {
public:
  explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskGuard() { ::umask(old_); }

private:
  mode_t old_;
};

TEST(AtomicFile, ReplacesTheContentAndLeavesNothingElse) {
  TempDir dir;
  dir.Write("file", std::string("old content, longer than the new"));
  ASSERT_FALSE(WriteFileAtomically(dir.File("file").c_str(), std::string_view("new"), 0600));
  EXPECT_EQ(dir.Read("file"), "new");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"file"});
}

TEST(AtomicFile, KeepsTheBitsOfTheFileItReplaces) {
  TempDir dir;
  dir.Write("file", std::string("old"));
  ASSERT_EQ(::chmod(dir.File("file").c_str(), 0751), 0);
  ASSERT_FALSE(WriteFileAtomically(dir.File("file").c_str(), std::string_view("new"), 0600));
  EXPECT_EQ(ModeOf(dir.File("file")), 0751u);
}

TEST(AtomicFile, GivesANewFileItsModeLessTheUmask) {
  TempDir dir;
  UmaskGuard mask(027);
  ASSERT_FALSE(WriteFileAtomically(dir.File("new").c_str(), std::string_view("text"), kOrdinaryFileMode));
  EXPECT_EQ(dir.Read("new"), "text");
  EXPECT_EQ(ModeOf(dir.File("new")), 0640u);
}

TEST(AtomicFile, TakesTheBitsItIsGiven) {
  TempDir dir;
  dir.Write("file", std::string("old"));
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
  EXPECT_EQ(WriteFileAtomically(dir.File("gone/file").c_str(), std::string_view("x"), 0600),
            std::error_code(ENOENT, std::system_category()));
  EXPECT_TRUE(dir.Names().empty());
}

class FailedStep : public ::testing::TestWithParam<FileStep> {};

TEST_P(FailedStep, LeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  dir.Write("file", std::string("old"));
  ASSERT_EQ(::chmod(dir.File("file").c_str(), 0640), 0);
  {
    testing::FailingFileStep failing(GetParam());
    EXPECT_EQ(WriteFileAtomically(dir.File("file").c_str(), std::string_view("new"), 0600),
              std::error_code(EIO, std::system_category()));
    EXPECT_TRUE(WriteFileAtomically(dir.File("new").c_str(), std::string_view("new"), 0600));
  }
  EXPECT_EQ(dir.Read("file"), "old");
  EXPECT_EQ(ModeOf(dir.File("file")), 0640u);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"file"});
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FailedStep, testing::kEveryFileStep, testing::FileStepName);

} // namespace
} // namespace verbalyn::support
