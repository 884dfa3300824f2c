// Dialog 1024 through the keypad: which key the list shows, the start-up shortcut made and
// removed, and Close applying nothing.
#include "shell/hot_key_options.h"

#include "platform/dialog_api.h"
#include "platform/shell_api.h"
#include "resources/resource_ids.h"
#include "tests/shell/shell_fixture.h"

namespace verbalyn {
namespace {

using testing::Narrow;

// ExpectKey and ExpectChecked only build steps. Their checks run later, with the open dialog's
// handle, at the place the step has in the script, so a check sees the effect of the steps before
// it.
class HotKeyOptionsTest : public testing::ShellTest {
protected:
  void SetUp() override { OpenApplication(u""); }
  static Step ExpectKey(std::u16string name) {
    return [name = std::move(name)](HWND dialog) {
      HWND list = GetDlgItem(dialog, IDC_HOT_KEY_LIST);
      const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
      // With no selection LB_GETCURSEL gives LB_ERR, which is no valid index for ItemText, so that
      // case is mapped to "(none)" first.
      EXPECT_EQ(index == LB_ERR ? u"(none)" : ItemText(list, static_cast<int>(index)), name);
    };
  }
  static Step ExpectChecked(int id, bool checked) {
    return [id, checked](HWND dialog) {
      EXPECT_EQ(IsDlgButtonChecked(dialog, id) == BST_CHECKED, checked) << id;
    };
  }
  // A null module means the running executable itself, which is the program the start-up shortcut
  // has to name.
  static std::u16string ModulePath() {
    WCHAR path[260] = {};
    GetModuleFileNameW(nullptr, path, 260);
    return path;
  }
};

TEST_F(HotKeyOptionsTest, ListShowsTheHotKeyAndKeepsOneItDoesNotOffer) {
  struct Case {
    WORD hotKey;
    const char16_t* shown;
  };
  // 65 is not among the list's keys, so nothing is selected. Confirming must then leave 65 in the
  // record and not replace it with a key from the list.
  const Case cases[] = {{13, u"Enter"}, {117, u"Volume Up"}, {48, u"0"}, {65, u"(none)"}};
  for (const Case& c : cases) {
    HotKeyOptions options;
    options.hotKey = c.hotKey;
    Script(IDD_HOT_KEY_OPTIONS, {ExpectKey(c.shown), Press(VK_TSOFT1)});
    EXPECT_TRUE(ShowHotKeyOptions(options, app_));
    EXPECT_EQ(options.hotKey, c.hotKey);
    EXPECT_EQ(options.owner, app_);
  }
  // Left and Right step through the keys; 13 is the first and 48 the last.
  HotKeyOptions options;
  options.hotKey = 13;
  // One step right of 13 is Volume Up, code 117 in the cases above, so confirming changes the
  // record from 13 to 117.
  Script(IDD_HOT_KEY_OPTIONS, {Press(VK_RIGHT), ExpectKey(u"Volume Up"), Press(VK_TSOFT1)});
  EXPECT_TRUE(ShowHotKeyOptions(options, app_));
  EXPECT_EQ(options.hotKey, 117);
}

TEST_F(HotKeyOptionsTest, CheckBoxesFollowTheRecordAndConfirmingStoresThem) {
  HotKeyOptions options;
  options.hotKey = 13;
  // The record holds the opposite of its check box: hideOnStart true shows "Show this window on
  // start" unticked, and ticking it must store false. showMenu has the same sense as its box.
  options.hideOnStart = true;
  options.showMenu = true;
  // Down to the three boxes; Action ticks "Show this window on start" and unticks "Show Spell Checker menu".
  Script(IDD_HOT_KEY_OPTIONS,
         {ExpectChecked(IDC_START_AFTER_RESET, false), ExpectChecked(IDC_SHOW_ON_START, false),
          ExpectChecked(IDC_SHOW_MENU, true), Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN),
          Press(VK_DOWN), Press(VK_RETURN), Press(VK_TSOFT1)});
  EXPECT_TRUE(ShowHotKeyOptions(options, app_));
  EXPECT_FALSE(options.hideOnStart);
  EXPECT_FALSE(options.showMenu);
}

// The four dialogs build on one another through the start-up folder: the first makes the shortcut,
// the second and third must leave it, the fourth removes it. Changing their order changes what
// each box shows on opening.
TEST_F(HotKeyOptionsTest, StartupShortcutIsMadeKeptAndRemoved) {
  EXPECT_FALSE(StartupShortcutExists(app_));
  HotKeyOptions options;
  Script(IDD_HOT_KEY_OPTIONS, {Press(VK_DOWN), Press(VK_RETURN), Press(VK_TSOFT1)});
  EXPECT_TRUE(ShowHotKeyOptions(options, app_));
  EXPECT_TRUE(StartupShortcutExists(app_));
  EXPECT_EQ(device::StartupPrograms(), std::vector<std::u16string>{ModulePath()});

  // Confirming with the box still ticked leaves the file as it is.
  WCHAR folder[260] = {};
  ASSERT_TRUE(GetShellFolderPath(app_, CSIDL_STARTUP, folder));
  const std::u16string shortcut = std::u16string(folder) + u"\\Verbalyn.lnk";
  Script(IDD_HOT_KEY_OPTIONS, {ExpectChecked(IDC_START_AFTER_RESET, true), Press(VK_TSOFT1)});
  EXPECT_TRUE(ShowHotKeyOptions(options, app_));
  EXPECT_EQ(device::ReadShortcut(shortcut), ModulePath());

  // Close applies nothing, not even the unticked box.
  Script(IDD_HOT_KEY_OPTIONS, {Press(VK_DOWN), Press(VK_RETURN), Choose(IDCANCEL)});
  // Return has unticked the box on screen by now. The false result and the surviving shortcut show
  // that the folder is touched on confirming, not when the box changes.
  EXPECT_FALSE(ShowHotKeyOptions(options, app_));
  EXPECT_TRUE(StartupShortcutExists(app_));

  // These are the keys that made the shortcut in the first dialog. They remove it here because the
  // box now opens ticked.
  Script(IDD_HOT_KEY_OPTIONS, {Press(VK_DOWN), Press(VK_RETURN), Press(VK_TSOFT1)});
  EXPECT_TRUE(ShowHotKeyOptions(options, app_));
  EXPECT_FALSE(StartupShortcutExists(app_));
  EXPECT_TRUE(device::StartupPrograms().empty());
}

TEST_F(HotKeyOptionsTest, CloseKeepsTheRecord) {
  HotKeyOptions options;
  options.hotKey = 13;
  // Right picks another key and Return flips "Show this window on start", so both fields would
  // change if the dialog were confirmed.
  Script(IDD_HOT_KEY_OPTIONS,
         {Press(VK_RIGHT), Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN), Choose(IDCANCEL)});
  EXPECT_FALSE(ShowHotKeyOptions(options, app_));
  EXPECT_EQ(options.hotKey, 13);
  EXPECT_FALSE(options.hideOnStart);
}

TEST_F(HotKeyOptionsTest, SpellingOptionsAndAboutOpenOverTheDialog) {
  HotKeyOptions options;
  Script(IDD_SPELLING_OPTIONS, {Press(VK_TSOFT1)});
  Script(IDD_ABOUT, {Press(VK_TSOFT1)});
  // The two inner dialogs open while ShowHotKeyOptions is still running, so their scripts must be
  // in place before it is called.
  Script(IDD_HOT_KEY_OPTIONS, {Choose(IDM_SPELLING_OPTIONS), Choose(IDM_ABOUT), Press(VK_TSOFT1)});
  EXPECT_TRUE(ShowHotKeyOptions(options, app_));
  EXPECT_EQ(DialogsOpened(IDD_SPELLING_OPTIONS), 1);
  EXPECT_EQ(DialogsOpened(IDD_ABOUT), 1);
}

} // namespace
} // namespace verbalyn
