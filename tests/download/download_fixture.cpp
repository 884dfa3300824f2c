// The download dialog's test fixture.
#include "tests/download/download_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/device.h"
#include "resources/resource_ids.h"
#include "settings/web_addresses.h"

namespace verbalyn::testing {

namespace {

// Runs the download dialog in tests by scripted steps and checks what it shows, opens and saves.
// The constructor readies the settings, the application and the file opener before a test calls
// Show. Most helpers return closures that are given the dialog's window when the script reaches
// them, so they own the text they compare. The two globals link the fixture to a window procedure,
// which has no parameter for an object.
std::vector<std::u16string>* g_progress = nullptr;
WNDPROC g_staticProcedure = nullptr;

LRESULT RecordingStatic(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The text is noted first and the message still goes on, so the control keeps the text that
  // ExpectHint reads.
  if (message == WM_SETTEXT && g_progress != nullptr)
    g_progress->push_back(reinterpret_cast<LPCWSTR>(lParam));
  return CallWindowProcW(g_staticProcedure, window, message, wParam, lParam);
}

} // namespace

DownloadTest::DownloadTest() {
  // HTTP clients commonly read these in either spelling. A proxy set on the test machine could
  // otherwise come between the dialog and server_.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
    ::unsetenv(name);
  StoreAddress(u"DownloadServerUrl", server_.Url(""));
  OpenApplication(u"");
  OpenFilesWithShell(ShellAnswer::Takes);
}

// progress_ is destroyed after this body, so a late WM_SETTEXT must no longer find it.
DownloadTest::~DownloadTest() { g_progress = nullptr; }

void DownloadTest::StoreAddress(const char16_t* name, const std::string& url) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMachineKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const std::u16string value = Utf16(url);
  // The size is in bytes and includes the terminating null: a two-letter value takes 6.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

void DownloadTest::SetLanguages(const std::vector<std::u16string>& names) {
  settings_.languages.clear();
  for (const auto& name : names) {
    auto entry = std::make_unique<LanguageEntry>();
    StringCchCopyW(entry->displayName, kLanguageNameCapacity, name.c_str());
    StringCchCopyW(entry->keyName, kLanguageNameCapacity, name.c_str());
    settings_.languages.push_back(std::move(entry));
  }
  settings_.languageCount = static_cast<int>(names.size());
  settings_.currentIndex = 0;
}

void DownloadTest::OpenFilesWithShell(ShellAnswer answer) {
  const bool taken = answer == ShellAnswer::Takes;
  device::SetFileOpener([this, taken](const std::u16string& path) {
    // The path is recorded before the answer, so refused files are in opened_ too.
    opened_.push_back(path);
    return taken;
  });
}

DownloadState& DownloadTest::StateOf(HWND dialog) {
  return *reinterpret_cast<DownloadState*>(GetWindowLongW(dialog, DWL_USER));
}

DialogScriptTest::Step DownloadTest::WaitForTransfer() {
  // This waits on the busy flag alone and tells nothing of success; ExpectStatus can check that
  // afterwards.
  return PumpUntil([](HWND dialog) { return !StateOf(dialog).busy; });
}

DialogScriptTest::Step DownloadTest::ExpectStatus(std::u16string text) {
  return [text = std::move(text)](HWND dialog) {
    EXPECT_EQ(Narrow(Text(GetDlgItem(dialog, IDC_DOWNLOAD_STATUS))), Narrow(text));
  };
}

DialogScriptTest::Step DownloadTest::ExpectHint(std::u16string text) {
  return [text = std::move(text)](HWND dialog) {
    EXPECT_EQ(Narrow(Text(GetDlgItem(dialog, IDC_DOWNLOAD_PROGRESS))), Narrow(text));
  };
}

DialogScriptTest::Step DownloadTest::ExpectDownloadKey(KeyState state) {
  return [enabled = state == KeyState::Enabled](HWND dialog) {
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STATE;
    ASSERT_GE(SendMessageW(StateOf(dialog).menuBar, TB_GETBUTTONINFO, IDM_START_DOWNLOAD,
                           reinterpret_cast<LPARAM>(&info)),
              0);
    // The whole state is compared, so one more state bit also fails. A disabled key shows as
    // indeterminate.
    EXPECT_EQ(info.fsState, enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE);
  };
}

DialogScriptTest::Step DownloadTest::ExpectItems(std::vector<std::u16string> items) {
  return [items = std::move(items)](HWND dialog) {
    std::vector<std::string> shown, expected;
    for (const auto& item : Items(dialog, IDC_DICTIONARY_LIST))
      shown.push_back(Narrow(item));
    for (const auto& item : items)
      expected.push_back(Narrow(item));
    EXPECT_EQ(shown, expected);
  };
}

DialogScriptTest::Step DownloadTest::WatchProgress() {
  return [this](HWND dialog) {
    g_progress = &progress_;
    // Use this once per dialog: a second time would store RecordingStatic as its own predecessor,
    // and it would call itself without end.
    g_staticProcedure = reinterpret_cast<WNDPROC>(SetWindowLongW(
        GetDlgItem(dialog, IDC_DOWNLOAD_PROGRESS), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingStatic)));
  };
}

std::vector<std::string> DownloadTest::DocumentsFiles() const {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a folder that does not exist gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(DataDirectory().File("Documents"), error))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace verbalyn::testing
