// The user dictionary file: layouts read and written, merging on save, the lock, and saves that
// fail at every step without touching the old file.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/host_file.h"
#include "engine/user_dictionary.h"
#include "engine/verbalyn_engine.h"
#include "support/file_fault_seam.h"
#include "tests/support/failing_file_step.h"
#include "tests/support/temp_dir.h"

namespace verbalyn {
namespace {

using support::FileStep;
using testing::TempDir;

// Runs a UserDictionary against files in a temporary directory and compares the list in memory,
// the modified flag and the bytes on disk. The fixture resets the list; a test then typically
// writes a file, opens it, adds words and saves. One randomised test holds the bulk loader to the
// result of adding words singly. Failures come from an injected file step, a removed directory or
// a child process that holds the file's lock; after a failed save the words must still be in
// memory and marked as modified.
const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

std::vector<std::string> Entries(const WordList& list) {
  std::vector<std::string> out;
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    out.emplace_back(reinterpret_cast<const char*>(list.Entry(i)));
  return out;
}

struct UserDictionaryTest : ::testing::Test {
  // Order matters here: path is built from dir, and members are destroyed in reverse, so the
  // dictionary, whose destructor saves a modified list, goes while dir is still there.
  TempDir dir;
  std::u16string path = dir.File16("user.udr");
  UserDictionary dictionary;
  void SetUp() override { ASSERT_TRUE(dictionary.Reset()); }
};

TEST_F(UserDictionaryTest, ReadsAnyLayoutAndWritesOneSortedWordPerLine) {
  dir.Write("user.udr", std::string(" apple\r\n\r\nBanana\tcherry"));
  ASSERT_EQ(dictionary.Open(path.c_str()), SC_OK);
  EXPECT_EQ(Entries(dictionary), (std::vector<std::string>{"apple", "Banana", "cherry"}));
  // Nothing was added since Open, yet the list counts as modified, so the Save below rewrites the
  // file in the one-word-per-line layout.
  EXPECT_TRUE(dictionary.IsModified());
  ASSERT_EQ(dictionary.Save(), SC_OK);
  EXPECT_FALSE(dictionary.IsModified());
  EXPECT_EQ(dir.Read("user.udr"), "apple\r\nBanana\r\ncherry\r\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"user.udr"});
}

TEST_F(UserDictionaryTest, ANulSeparatesWordsAndOverlongRunsAreSkippedWhole) {
  // A damaged byte costs no word: the words after it were never damaged, and the next save
  // would otherwise drop them from the file for good.
  const std::string run255(255, 'x'), run256(256, 'y');
  // The NULs are built as std::string(1, '\0') because a literal turned into a string would end at
  // its first NUL. The 256-byte run vanishes whole while the 255-byte one stays, so 255 is the
  // longest word kept.
  dir.Write("user.udr", std::string("one ") + run256 + " two\n" + run255 + "\rthree" + std::string(1, '\0') +
                            "four\r\n" + std::string(1, '\0') + "five");
  ASSERT_EQ(dictionary.Open(path.c_str()), SC_OK);
  EXPECT_EQ(Entries(dictionary), (std::vector<std::string>{"five", "four", "one", "three", "two", run255}));
  ASSERT_EQ(dictionary.Save(), SC_OK);
  EXPECT_EQ(dir.Read("user.udr"), "five\r\nfour\r\none\r\nthree\r\ntwo\r\n" + run255 + "\r\n");
}

// Where each entry lies in the pool: the first word stored lies at its start.
std::vector<std::ptrdiff_t> PoolPlaces(const WordList& list) {
  std::vector<std::ptrdiff_t> places;
  if (list.Count() == 0)
    return places;
  // Entry 0 is first in sorted order, not in storage, so the lowest address is searched for.
  // Offsets from it can be compared between lists whose pools lie at different addresses.
  const unsigned char* start = list.Entry(0);
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    start = std::min(start, list.Entry(i));
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    places.push_back(list.Entry(i) - start);
  return places;
}

// A .udr text of short words over few letters, so that words repeat and meet in every
// capitalisation, between runs of every separator, with a NUL or an overlong run now and then.
std::string RandomUdrText(std::mt19937& random, std::size_t words) {
  static const std::string letters = "abAB\xe9\xc9-";
  static const std::string separators = " \t\r\n";
  std::string text;
  for (std::size_t w = 0; w < words; ++w) {
    const std::size_t runs = random() % 3;
    for (std::size_t i = 0; i < runs; ++i)
      text.push_back(random() % 40 == 0 ? '\0' : separators[random() % separators.size()]);
    if (w > 0 && runs == 0)
      text.push_back(' ');
    if (random() % 100 == 0) {
      text.append(256 + random() % 3, 'a');
      continue;
    }
    const std::size_t length = 1 + random() % 4;
    // On average three letters in four come from a, b, A and B alone; the fourth may be any of the
    // seven, so accented letters and hyphens stay rare.
    for (std::size_t i = 0; i < length; ++i)
      text.push_back(letters[random() % (random() % 4 == 0 ? letters.size() : 4)]);
  }
  return text;
}

TEST(UserDictionaryLoad, AddsAFileAtOnceExactlyAsWordByWord) {
  // The list left by one insertion after another, down to the order of entries equal apart
  // from case and where each lies in the pool, for lists that start empty or hold words.
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    const std::string text = RandomUdrText(random, random() % 5 == 0 ? random() % 4 : random() % 300);
    // Rounds 0, 3, 6 and so on start from an empty list. Of the others, odd rounds draw 0 to 2
    // words, as round 1 does, and even ones 0 to 39, as round 2 does.
    const std::string listed = RandomUdrText(random, round % 3 == 0 ? 0 : random() % (round % 2 ? 3 : 40));
    const auto span = [](const std::string& s) {
      return std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    UserDictionary atOnce, oneByOne;
    ASSERT_TRUE(atOnce.Reset());
    ASSERT_TRUE(oneByOne.Reset());
    // Both lists take the starting words by the same route, so a later difference can only come
    // from the AddWordsFromText call.
    ASSERT_EQ(atOnce.AddWordsOneByOne(span(listed)), SC_OK);
    ASSERT_EQ(oneByOne.AddWordsOneByOne(span(listed)), SC_OK);
    ASSERT_EQ(atOnce.AddWordsFromText(span(text)), SC_OK);
    ASSERT_EQ(oneByOne.AddWordsOneByOne(span(text)), SC_OK);
    SCOPED_TRACE("listed: " + listed + "\ntext: " + text);
    ASSERT_EQ(Entries(atOnce), Entries(oneByOne));
    ASSERT_EQ(PoolPlaces(atOnce), PoolPlaces(oneByOne));
    ASSERT_EQ(atOnce.PoolUsed(), oneByOne.PoolUsed());
    ASSERT_EQ(atOnce.IsModified(), oneByOne.IsModified());
    // Lookups that copy out an entry take the one the bisection meets first.
    for (const char* key : {"a", "A", "ab", "AB", "Ab", "aB", "ba", "b\xe9",
                            "B\xc9"
                            "a"}) {
      // A match has the key's length, at most 3 bytes and a NUL, which 8 hold. Zeroed buffers make
      // two misses compare as equal empty strings.
      unsigned char gotAtOnce[8] = {}, gotOneByOne[8] = {};
      EXPECT_EQ(atOnce.Find(U(key), gotAtOnce), oneByOne.Find(U(key), gotOneByOne)) << key;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(gotAtOnce)),
                std::string(reinterpret_cast<char*>(gotOneByOne)));
      EXPECT_EQ(atOnce.Find(U(key)), oneByOne.Find(U(key))) << key;
    }
    // And the list goes on growing alike.
    ASSERT_EQ(atOnce.AddWord(U("aB")), oneByOne.AddWord(U("aB")));
    ASSERT_EQ(Entries(atOnce), Entries(oneByOne));
  }
}

TEST_F(UserDictionaryTest, MissingOrEmptyFileGivesAnEmptyListAndNoRewrite) {
  ASSERT_EQ(dictionary.Open(path.c_str()), SC_OK);
  EXPECT_TRUE(std::filesystem::exists(dir.File("user.udr"))); // created empty
  EXPECT_EQ(dictionary.Count(), 0u);
  EXPECT_FALSE(dictionary.IsModified());
  EXPECT_EQ(dictionary.Save(), SC_OK);
  EXPECT_EQ(dir.Read("user.udr"), "");
}

TEST_F(UserDictionaryTest, ASecondFileReceivesTheWordsOfTheFirst) {
  dir.Write("first.udr", std::string("alpha\r\n"));
  dir.Write("second.udr", std::string("beta\r\n"));
  ASSERT_EQ(dictionary.Open(dir.File16("first.udr").c_str()), SC_OK);
  // The second Open adds to the list instead of replacing it, and moves the path: the Save writes
  // alpha and beta to second.udr, while first.udr keeps its old bytes.
  ASSERT_EQ(dictionary.Open(dir.File16("second.udr").c_str()), SC_OK);
  ASSERT_EQ(dictionary.Save(), SC_OK);
  EXPECT_EQ(dir.Read("second.udr"), "alpha\r\nbeta\r\n");
  EXPECT_EQ(dir.Read("first.udr"), "alpha\r\n");
}

TEST_F(UserDictionaryTest, WordsAddedBeforeOpeningAnEmptyFileAreSaved) {
  ASSERT_EQ(dictionary.AddWord(U("early")), SC_OK);
  ASSERT_EQ(dictionary.Open(path.c_str()), SC_OK);
  EXPECT_TRUE(dictionary.IsModified());
  ASSERT_EQ(dictionary.Save(), SC_OK);
  EXPECT_EQ(dir.Read("user.udr"), "early\r\n");
}

TEST_F(UserDictionaryTest, SaveMergesWordsWrittenToTheFileMeanwhile) {
  dir.Write("user.udr", std::string("apple\r\n"));
  ASSERT_EQ(dictionary.Open(path.c_str()), SC_OK);
  ASSERT_EQ(dictionary.AddWord(U("kiwi")), SC_OK);
  dir.Write("user.udr", std::string("apple\r\nmango\r\n")); // the editor added a word
  // kiwi is only in memory and mango only on disk, so Save has to read the file again before
  // writing, or mango would be lost.
  ASSERT_EQ(dictionary.Save(), SC_OK);
  EXPECT_EQ(dir.Read("user.udr"), "apple\r\nkiwi\r\nmango\r\n");
}

TEST_F(UserDictionaryTest, AddingAWordAlreadyListedStillRewritesTheFile) {
  dir.Write("user.udr", std::string("paris\r\n"));
  ASSERT_EQ(dictionary.Open(path.c_str()), SC_OK);
  ASSERT_EQ(dictionary.Save(), SC_OK);
  dir.Write("user.udr", std::string("paris"));
  // paris already accepts Paris, so the count stays 1, but the call still marks the list as
  // modified. The line ending cut off above comes back only if Save really writes.
  ASSERT_EQ(dictionary.AddWord(U("Paris")), SC_OK);
  EXPECT_EQ(dictionary.Count(), 1u);
  ASSERT_EQ(dictionary.Save(), SC_OK);
  EXPECT_EQ(dir.Read("user.udr"), "paris\r\n");
}

TEST_F(UserDictionaryTest, SaveWithoutAPathFailsAndStaysModified) {
  ASSERT_EQ(dictionary.AddWord(U("word")), SC_OK);
  EXPECT_EQ(dictionary.Save(), SC_ERR_FILE);
  EXPECT_TRUE(dictionary.IsModified());
}

TEST_F(UserDictionaryTest, KeepsTheFilesPermissions) {
  dir.Write("user.udr", std::string("apple\r\n"));
  ASSERT_EQ(::chmod(dir.File("user.udr").c_str(), 0640), 0);
  ASSERT_EQ(dictionary.Open(path.c_str()), SC_OK);
  ASSERT_EQ(dictionary.AddWord(U("kiwi")), SC_OK);
  ASSERT_EQ(dictionary.Save(), SC_OK);
  struct stat info {};
  ASSERT_EQ(::stat(dir.File("user.udr").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(UserDictionaryTest, DestructionSavesAModifiedList) {
  {
    UserDictionary scoped;
    ASSERT_TRUE(scoped.Reset());
    ASSERT_EQ(scoped.Open(path.c_str()), SC_OK);
    ASSERT_EQ(scoped.AddWord(U("kept")), SC_OK);
  }
  EXPECT_EQ(dir.Read("user.udr"), "kept\r\n");
}

class FailedSave : public UserDictionaryTest, public ::testing::WithParamInterface<FileStep> {};

TEST_P(FailedSave, LeavesTheOldFileByteForByteAndCanBeRetried) {
  // Enough words that the new content takes several buffered writes.
  std::string old = "apple\r\n";
  for (int i = 0; i < 1000; ++i)
    old += "word" + std::to_string(i) + "\r\n";
  dir.Write("user.udr", old);
  ASSERT_EQ(dictionary.Open(path.c_str()), SC_OK);
  ASSERT_EQ(dictionary.AddWord(U("kiwi")), SC_OK);
  {
    testing::FailingFileStep failing(GetParam());
    EXPECT_EQ(dictionary.Save(), SC_ERR_FILE);
  }
  EXPECT_EQ(dir.Read("user.udr"), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"user.udr"}); // no temporary file left
  EXPECT_TRUE(dictionary.IsModified());
  ASSERT_EQ(dictionary.Save(), SC_OK);
  // Looks for kiwi alone because the saved list is sorted while old counts upward: word10 now
  // comes before word2.
  EXPECT_NE(dir.Read("user.udr").find("kiwi\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FailedSave, testing::kEveryFileStep, testing::FileStepName);

TEST_F(UserDictionaryTest, SaveFailsWhenTheDirectoryHasGone) {
  std::filesystem::create_directory(dir.File("sub"));
  const std::u16string inner = dir.File16("sub/user.udr");
  ASSERT_EQ(dictionary.Open(inner.c_str()), SC_OK);
  ASSERT_EQ(dictionary.AddWord(U("word")), SC_OK);
  std::filesystem::remove_all(dir.File("sub"));
  EXPECT_EQ(dictionary.Save(), SC_ERR_FILE);
  EXPECT_TRUE(dictionary.IsModified());
  EXPECT_FALSE(std::filesystem::exists(dir.File("sub")));
}

// Another process holds the file's lock until told to let go, or for `holdMs` milliseconds.
class LockHolder {
public:
  // Returns once the child has reported on its lock, so the test cannot race ahead of it. ready
  // carries one byte to the parent; release carries none and signals by being closed.
  explicit LockHolder(const std::string& file, int holdMs = -1) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0)
      return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(release[1]); // so that the parent's close ends our read
      // The child opens the file itself because a flock lock belongs to the open file description;
      // a descriptor inherited through fork would share the lock with the parent.
      const int fd = ::open(file.c_str(), O_RDWR);
      const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      char byte = locked ? 'L' : 'E';
      // _exit skips the destructors and exit handlers copied from the test process, so the child
      // cannot save the fixture's dictionary itself.
      if (::write(ready[1], &byte, 1) != 1)
        ::_exit(2);
      if (holdMs >= 0) {
        // tv_nsec must stay below one second, hence the split: 100 ms gives 0 s and 100000000 ns,
        // 1500 ms gives 1 s and 500000000 ns.
        const timespec hold{holdMs / 1000, (holdMs % 1000) * 1000000L};
        ::nanosleep(&hold, nullptr);
      } else if (::read(release[0], &byte, 1) < 0) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char byte = 0;
    // If fork failed or the child died before writing, no write end is left open, read returns 0
    // and locked_ stays false.
    locked_ = ::read(ready[0], &byte, 1) == 1 && byte == 'L';
    ::close(ready[0]);
  }
  ~LockHolder() {
    // Closing has to come before waitpid: a child without a time limit exits only at that close,
    // so the other order would hang.
    if (release_ >= 0)
      ::close(release_); // the child's read ends, it exits and its lock goes with it
    if (child_ > 0)
      ::waitpid(child_, nullptr, 0);
  }
  bool locked() const { return locked_; }

private:
  pid_t child_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

// Shortens the wait for another process's lock for one test.
class LockPatience {
public:
  // SetUpdateLockPatience hands back the former value, which the destructor restores even when an
  // assertion leaves the test early.
  explicit LockPatience(int milliseconds) : old_(SetUpdateLockPatience(milliseconds)) {}
  ~LockPatience() { SetUpdateLockPatience(old_); }

private:
  int old_;
};

TEST_F(UserDictionaryTest, LoadAndSaveWaitForAnotherProcessesSave) {
  dir.Write("user.udr", std::string("apple\r\n"));
  ASSERT_EQ(dictionary.Open(path.c_str()), SC_OK);
  ASSERT_EQ(dictionary.AddWord(U("kiwi")), SC_OK);
  {
    LockHolder holder(dir.File("user.udr"), 100); // a save, slow but well inside the patience
    ASSERT_TRUE(holder.locked());
    // kiwi is not in the file yet; that the final text has it shows that Load adds to the list and
    // does not discard unsaved words.
    EXPECT_EQ(dictionary.Load(), SC_OK);
  }
  {
    LockHolder holder(dir.File("user.udr"), 100);
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(dictionary.Save(), SC_OK);
  }
  EXPECT_EQ(dir.Read("user.udr"), "apple\r\nkiwi\r\n");
}

TEST_F(UserDictionaryTest, ALockHeldPastThePatienceMakesLoadAndSaveFail) {
  const LockPatience patience(50);
  dir.Write("user.udr", std::string("apple\r\n"));
  ASSERT_EQ(dictionary.Open(path.c_str()), SC_OK);
  ASSERT_EQ(dictionary.AddWord(U("kiwi")), SC_OK);
  {
    // Without a time the child holds the lock until the end of this block, so the 50 ms are sure
    // to run out.
    LockHolder holder(dir.File("user.udr"));
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(dictionary.Load(), SC_ERR_FILE);
    EXPECT_EQ(dictionary.Save(), SC_ERR_FILE);
    EXPECT_EQ(dir.Read("user.udr"), "apple\r\n");
    EXPECT_TRUE(dictionary.IsModified());
  }
  EXPECT_EQ(dictionary.Save(), SC_OK);
  EXPECT_EQ(dir.Read("user.udr"), "apple\r\nkiwi\r\n");
}

} // namespace
} // namespace verbalyn
