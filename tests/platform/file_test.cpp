// Files: sharing modes as locks, creation modes, searches.
#include "platform/device.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Tests file handles, searches and a worker thread through the device's API. Files are prepared
// and checked directly in the data directory, and opened in between by the path that Path builds.
// An open handle also acts as a lock on its file, so the order of opening and closing decides
// which later calls succeed.
class FileTest : public DeviceTest {
protected:
  // The file need not exist; the tests also use this for names yet to be created and for search
  // patterns.
  std::u16string Path(const char* name) { return Utf16(DataDirectory().File(name)); }
};

TEST_F(FileTest, FileOpenedWithoutSharingCannotBeOpenedAgainUntilClosed) {
  DataDirectory().Write("user.udr", "apple\r\n");
  const std::u16string path = Path("user.udr");
  // A share mode of 0 shuts out every later open until this handle is closed, even one that only
  // reads and is willing to share.
  HANDLE first =
      CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  // Read straight after the failed call, before another call can replace the error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // A refused writer empties nothing.
  EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  // "apple" with CR and LF makes 7 bytes. They are still there because sharing is checked before
  // CREATE_ALWAYS empties the file.
  EXPECT_EQ(GetFileSize(first, nullptr), 7u);
  char buffer[16] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(first, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(read, 7u);
  EXPECT_TRUE(CloseHandle(first));
  // The first close ended the handle, so a second one is refused.
  EXPECT_FALSE(CloseHandle(first));
  HANDLE again =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(again, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(again, "pear\r\n", 6, &written, nullptr));
  EXPECT_EQ(written, 6u);
  CloseHandle(again);
  // The old text was one byte longer, so a rest of it would show if CREATE_ALWAYS had not emptied
  // the file. The handle is closed before this read.
  EXPECT_EQ(DataDirectory().Read("user.udr"), "pear\r\n");
}

TEST_F(FileTest, SharedReadersOpenTogether) {
  DataDirectory().Write("main.vld", "x");
  const std::u16string path = Path("main.vld");
  HANDLE a = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE b = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(a, INVALID_HANDLE_VALUE);
  EXPECT_NE(b, INVALID_HANDLE_VALUE);
  // Both readers allow sharing, but this open does not, and it fails because they already have the
  // file.
  EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(FileTest, CreationModesSearchesAndDeleting) {
  const std::u16string path = Path("new.txt");
  EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  HANDLE made = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  CloseHandle(made);
  // CREATE_NEW refuses a file that exists, so the same call that worked above now fails.
  EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  WIN32_FIND_DATAW found{};
  // A device path may use backslashes.
  std::u16string pattern = Path("*.txt");
  for (char16_t& c : pattern)
    if (c == u'/')
      c = u'\\';
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(found.cFileName), u"new.txt");
  // One file matches, so the search has nothing more to give, but its handle must still be closed.
  EXPECT_FALSE(FindNextFileW(search, &found));
  EXPECT_TRUE(FindClose(search));
  EXPECT_TRUE(DeleteFileW(path.c_str()));
  // Without a wildcard the search asks for this one file, which confirms that it is gone.
  EXPECT_EQ(FindFirstFileW(path.c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFileW(path.c_str()));
}

// Writes through the caller's pointer, so that variable must live until the thread has ended.
DWORD Worker(LPVOID parameter) {
  *static_cast<DWORD*>(parameter) = GetCurrentThreadId();
  return 5;
}

TEST_F(FileTest, ThreadsRunAndReportTheirExitCode) {
  DWORD seen = 0, id = 0;
  HANDLE thread = CreateThread(nullptr, 0, Worker, &seen, 0, &id);
  ASSERT_NE(thread, nullptr);
  // Waiting comes first: before the thread ends, seen may be unwritten and the exit code is not
  // yet 5.
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(seen, id);
  EXPECT_NE(id, GetCurrentThreadId());
  CloseHandle(thread);
}

} // namespace
} // namespace verbalyn::testing
