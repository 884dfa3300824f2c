// The shell: the module's path, special folders, shortcuts, processes, the version.
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/device.h"
#include "support/utf_codec.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Calls the Win32 shell, process and version functions and compares their answers with what the
// host's file system holds. The special folders lie in the test's data directory, so a path from
// the API can be checked against DataDirectory(). Where a test needs its own module path or file
// opener, it installs that on the device before making the call that depends on it.
class ShellTest : public DeviceTest {};

TEST_F(ShellTest, ModuleFileNameIsTheExecutablesRealPath) {
  WCHAR path[260];
  const DWORD length = GetModuleFileNameW(nullptr, path, 260);
  ASSERT_GT(length, 0u);
  EXPECT_NE(std::u16string(path).find(u"platform_tests"), std::u16string::npos);
  EXPECT_EQ(path[0], u'/');
}

TEST_F(ShellTest, ModuleFileNameIsTheOneTheDeviceGivesItsProgram) {
  device::Device::Options options;
  options.dataDirectory = DataDirectory().path();
  options.modulePath = DataDirectory().path() + "/Program Files/Verbalyn/VerbalynSP.exe";
  // The options, with a blank in the module path, are complete before the device is built from
  // them. The query comes after Install, so it has to report this path and not that of the test
  // executable.
  device::Device::Install(std::make_unique<device::Device>(std::move(options)));
  WCHAR path[260];
  const DWORD length = GetModuleFileNameW(nullptr, path, 260);
  // The string is cut to the returned length, so the comparison also shows that the count leaves
  // out the terminating null.
  EXPECT_EQ(*support::Utf16ToUtf8(std::u16string(path, length), support::Malformed::KeepSurrogates),
            DataDirectory().path() + "/Program Files/Verbalyn/VerbalynSP.exe");
}

TEST_F(ShellTest, StartupFolderThroughItemListsAndShortcutsInIt) {
  LPMALLOC allocator = nullptr;
  ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
  LPITEMIDLIST list = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &list), S_OK);
  WCHAR folder[260];
  ASSERT_TRUE(SHGetPathFromIDList(list, folder));
  // The caller owns the item list and has to give it back through the shell's allocator, which is
  // why the allocator is released only afterwards.
  allocator->Free(list);
  allocator->Release();
  EXPECT_EQ(std::u16string(folder), Utf16(DataDirectory().File("Startup")));
  // The folder is a host path with forward slashes, so the joined name mixes both separators, and
  // creating, reading and finding the shortcut must all cope with that.
  std::u16string shortcut = std::u16string(folder) + u"\\Verbalyn.lnk";
  WCHAR target[] = u"/opt/verbalyn/VerbalynSP.exe";
  ASSERT_TRUE(SHCreateShortcut(shortcut.data(), target));
  EXPECT_EQ(device::ReadShortcut(shortcut), target);
  // The list holds the shortcut's target, not the path of the .lnk file, and exactly one entry.
  EXPECT_EQ(device::StartupPrograms(), std::vector<std::u16string>{target});
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(shortcut.c_str(), &found);
  EXPECT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  WCHAR documents[260];
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, documents, CSIDL_PERSONAL, FALSE));
  EXPECT_EQ(std::u16string(documents), Utf16(DataDirectory().File("Documents")));
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, documents, CSIDL_APPDATA, FALSE));
  EXPECT_EQ(std::u16string(documents), Utf16(DataDirectory().File("Application Data")));
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, documents, 0x99, FALSE));
}

TEST_F(ShellTest, ShortcutIsNotMadeForATargetTheHostCannotName) {
  WCHAR folder[260];
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, folder, CSIDL_STARTUP, FALSE));
  std::u16string shortcut = std::u16string(folder) + u"\\Broken.lnk";
  // 0xD800 is the first half of a surrogate pair, but 'b' follows it, so the name has no valid
  // UTF-8 form.
  WCHAR unpaired[] = {u'/', u'a', 0xD800, u'b', 0}, empty[] = u"";
  for (LPWSTR target : {unpaired, empty}) {
    EXPECT_FALSE(SHCreateShortcut(shortcut.data(), target));
    // A refused target must not leave an empty or half-written link in the folder either.
    EXPECT_FALSE(std::filesystem::exists(DataDirectory().File("Startup/Broken.lnk")));
  }
  // The folder takes shortcuts: only the target made them fail.
  WCHAR target[] = u"/bin/true";
  EXPECT_TRUE(SHCreateShortcut(shortcut.data(), target));
}

TEST_F(ShellTest, ProcessGetsTheCommandLineAsItsArguments) {
  const std::string script = DataDirectory().File("browser.sh");
  const std::string out = DataDirectory().File("args.txt");
  {
    std::ofstream file(script);
    // printf repeats its format for each argument, so the bars show where arguments end: one
    // argument x gives "x|", two give "x|y|". Moving the finished .tmp file into place means
    // args.txt never exists half-written.
    file << "#!/bin/sh\nprintf '%s|' \"$@\" > " << out << ".tmp && mv " << out << ".tmp " << out << "\n";
  }
  ::chmod(script.c_str(), 0755);
  const std::u16string program = Utf16(script);
  // CreateProcessW takes its command line as a writable buffer, so this cannot be a constant
  // string.
  std::u16string url = u"http://www.example.com/mobile";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), url.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             nullptr, &process));
  // The script must have ended before args.txt is read.
  EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  EXPECT_EQ(DataDirectory().Read("args.txt"), "http://www.example.com/mobile|");
  std::u16string missing = u"";
  EXPECT_FALSE(CreateProcessW(u"/no/such/program", missing.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, nullptr, nullptr));
}

TEST_F(ShellTest, OpeningAFileGoesToTheDevicesOpener) {
  std::u16string opened;
  // The opener keeps a reference to the local `opened`, so it may be called only while this test
  // runs.
  device::SetFileOpener([&](const std::u16string& path) {
    opened = path;
    return true;
  });
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.lpVerb = u"open";
  info.lpFile = u"/tmp/Deutsch.cab";
  EXPECT_TRUE(ShellExecuteEx(&info));
  EXPECT_EQ(opened, u"/tmp/Deutsch.cab");
  // The opener returns true for whatever path it gets, so this failure can come only from the
  // verb.
  info.lpVerb = u"print";
  EXPECT_FALSE(ShellExecuteEx(&info));
}

TEST_F(ShellTest, VersionNamesMajorMinorAndBuild) {
  OSVERSIONINFOW version{};
  // The full size of the structure: five 4-byte fields and 128 two-byte characters, 20 + 256 =
  // 276.
  version.dwOSVersionInfoSize = 276;
  ASSERT_TRUE(GetVersionExW(&version));
  EXPECT_EQ(version.dwMajorVersion, 4u);
  EXPECT_EQ(version.dwMinorVersion, 20u);
  EXPECT_NE(version.dwBuildNumber, version.dwMinorVersion);
  version.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionExW(&version));
}

} // namespace
} // namespace verbalyn::testing
