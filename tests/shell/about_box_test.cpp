// The About box through the keypad, and the browser it starts: the device gets its own classes
// root naming a script as the browser, so no real browser starts. The script reports its
// arguments through a pipe, which the test reads once the process has written it.
#include "shell/about_box.h"

#include <fstream>
#include <string>

#include <sys/stat.h>

#include "platform/dialog_api.h"
#include "platform/gdi_api.h"
#include "resources/resource_ids.h"
#include "shell/shell_options.h"
#include "tests/shell/shell_fixture.h"

namespace verbalyn {
namespace {

class AboutBoxTest : public testing::ShellTest {
protected:
  void SetUp() override {
    OpenApplication(u"");
    ::mkdir(DataDirectory().File("registry").c_str(), 0700);
    browser_ = DataDirectory().File("browser.sh");
    pipe_ = DataDirectory().File("opened");
    ASSERT_EQ(::mkfifo(pipe_.c_str(), 0600), 0);
    {
      std::ofstream script(browser_);
      script << "#!/bin/sh\nprintf '%s|' \"$@\" > " << pipe_ << "\n";
    }
    ::chmod(browser_.c_str(), 0755);
  }
  void UseBrowserCommand(const char* key, const std::string& command) {
    DataDirectory().Write("registry/HKEY_CLASSES_ROOT.reg",
                          std::string("Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\") + key +
                              "\\Shell\\Open\\Command]\n@=\"" + command + "\"\n");
  }
  // What the browser was started with; waits for the browser process to write it.
  std::string Opened() {
    std::ifstream pipe(pipe_);
    std::string line;
    std::getline(pipe, line);
    return line;
  }
  static Step FocusOffTheLink() {
    return [](HWND dialog) { SetFocus(dialog); };
  }
  static Step ExpectOpen(bool open) {
    return [open](HWND dialog) { EXPECT_EQ(IsWindowVisible(dialog) != 0, open); };
  }
  std::string browser_;
  std::string pipe_;
};

TEST_F(AboutBoxTest, ActionOnTheLinkOpensTheSiteAndStays) {
  UseBrowserCommand("http", browser_ + " %1");
  Script(IDD_ABOUT, {[](HWND dialog) { EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_WEB_LINK)); },
                     Press(VK_RETURN), ExpectOpen(true), Press(VK_TSOFT1)});
  ShowAboutBox(app_);
  EXPECT_EQ(Opened(), "http://www.quorvane.com/mobile|");
  EXPECT_EQ(DialogsOpened(IDD_ABOUT), 1);
}

TEST_F(AboutBoxTest, TheWebSiteIsASetting) {
  UseBrowserCommand("http", browser_ + " %1");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kShellKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const std::u16string site = u"https://dictionaries.example.org";
  RegSetValueExW(key, u"WebSiteUrl", 0, REG_SZ, reinterpret_cast<const BYTE*>(site.c_str()),
                 static_cast<DWORD>((site.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  Script(IDD_ABOUT,
         {[](HWND dialog) { EXPECT_EQ(Text(GetDlgItem(dialog, IDC_WEB_LINK)), u"dictionaries.example.org"); },
          Press(VK_RETURN), Press(VK_TSOFT1)});
  ShowAboutBox(app_);
  EXPECT_EQ(Opened(), "https://dictionaries.example.org/mobile|");
}

TEST_F(AboutBoxTest, ActionElsewhereAndDoneCloseTheBox) {
  UseBrowserCommand("http", "/no/such/browser %1");
  Script(IDD_ABOUT, {FocusOffTheLink(), Press(VK_RETURN)});
  ShowAboutBox(app_);
  Script(IDD_ABOUT, {Press(VK_TSOFT1)});
  ShowAboutBox(app_);
  EXPECT_EQ(DialogsOpened(IDD_ABOUT), 2);
}

TEST_F(AboutBoxTest, BrowserCommandIsCutAtItsLastBlank) {
  struct Case {
    const char* key;
    std::string command;
    bool started;
  };
  const Case cases[] = {
      {"urlfile", browser_ + " %1", true},    // the second key when "http" has none
      {"http", browser_ + " -new %1", false}, // cut to "... -new", which is no program
      {"http", "/no/such/browser", false},    // no blank: used whole, and missing
      {"ftp", browser_ + " %1", false},       // neither key
  };
  for (const Case& c : cases) {
    UseBrowserCommand(c.key, c.command);
    EXPECT_EQ(OpenWebLink(u"http://example.com/x"), c.started) << c.command;
    if (c.started) {
      EXPECT_EQ(Opened(), "http://example.com/x|");
    }
  }
}

TEST_F(AboutBoxTest, LinkIsDrawnInTheLinkColour) {
  UseBrowserCommand("http", "/no/such/browser %1");
  Script(IDD_ABOUT,
         {[](HWND dialog) {
            UpdateWindow(dialog);
            RECT rect{};
            GetWindowRect(GetDlgItem(dialog, IDC_WEB_LINK), &rect);
            const std::vector<COLORREF> screen = device::Device::Get().Framebuffer();
            int link = 0;
            for (int y = rect.top; y < rect.bottom; ++y)
              for (int x = rect.left; x < rect.right; ++x)
                link += screen[static_cast<std::size_t>(y) * device::kScreenWidth + x] == 0xFF2020 ? 1 : 0;
            EXPECT_GT(link, 0);
          },
          Press(VK_TSOFT1)});
  ShowAboutBox(app_);
}

} // namespace
} // namespace verbalyn
