// Popup menus and message boxes, operated by keys.
#include <thread>

#include "platform/device.h"
#include "platform/window_dump.h"
#include "resources/resource_ids.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Opens popup menus and message boxes and has a scripted operator answer them. TrackPopupMenuEx
// and MessageBoxW do not return until a choice is made, so the tests hand the operator a callback
// first and make the blocking call second. The callback runs while the menu or box is open, which
// is also the time to inspect it. Suggestions builds the menu shared by the menu tests, and the
// tests destroy it themselves. The last test needs no window and checks the string functions
// alone.
class MenuTest : public DeviceTest {
protected:
  void SetUp() override { OpenApplication(u"hello wrold"); }
  static HMENU Suggestions() {
    HMENU menu = CreatePopupMenu();
    // Grayed, so the keys must pass over it: the first item that can be chosen is "world", at
    // position 2.
    AppendMenuW(menu, MF_STRING | MF_GRAYED, IDM_IGNORE, u"wrold");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, IDM_FIRST_SUGGESTION, u"world");
    AppendMenuW(menu, MF_STRING, IDM_FIRST_SUGGESTION + 1, u"would");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, IDM_CANCEL_CHECK, u"Cancel");
    return menu;
  }
};

TEST_F(MenuTest, KeysMoveThroughEnabledItemsAndActionChooses) {
  HMENU menu = Suggestions();
  Operator().WhenMenu([](const device::ModalElement&) {
    device::PressKey(VK_DOWN); // from "world" (the first enabled item) to "would"
    device::PressKey(VK_RETURN);
  });
  // TPM_RETURNCMD makes the call answer the chosen command's id instead of posting it.
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 10, edit_, nullptr), IDM_FIRST_SUGGESTION + 1);
  EXPECT_EQ(GetFocus(), edit_);
  Operator().WhenMenu([](const device::ModalElement&) {
    // The way up from "world" passes the separator and the grayed item before it wraps to
    // "Cancel".
    device::PressKey(VK_UP); // up from the first wraps to the last
    device::PressKey(VK_RETURN);
  });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 10, edit_, nullptr), IDM_CANCEL_CHECK);
  WCHAR text[260];
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = text;
  // On the way in cch is the room in the buffer, on the way out the length of the text, without
  // its terminator: 5 for "world".
  info.cch = 260;
  ASSERT_TRUE(GetMenuItemInfoW(menu, IDM_FIRST_SUGGESTION, FALSE, &info));
  EXPECT_EQ(std::u16string(text), u"world");
  EXPECT_EQ(info.cch, 5u);
  EXPECT_TRUE(DestroyMenu(menu));
  // The handle is no longer valid, so a second destroy is refused.
  EXPECT_FALSE(DestroyMenu(menu));
}

TEST_F(MenuTest, DismissedMenuAnswersZero) {
  HMENU menu = Suggestions();
  Operator().WhenMenu([](const device::ModalElement&) { device::DismissMenu(); });
  // Zero is free to mean "nothing chosen" because no selectable item has that id.
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 10, edit_, nullptr), 0);
  DestroyMenu(menu);
}

TEST_F(MenuTest, MenuAvoidsItsExclusionRectangle) {
  struct Case {
    RECT exclude;
    int x, y;
  };
  // A word near the top: the menu goes below it. A word near the bottom: above it.
  const Case cases[] = {
      {{40, 20, 80, 40}, 40, 40}, {{40, 290, 80, 310}, 40, 310}, {{0, 100, 240, 120}, 0, 120}};
  // The second case leaves 10 pixels under the word on a screen 320 high. The third excludes the
  // full width of 240, so moving sideways cannot help there.
  for (const Case& c : cases) {
    HMENU menu = Suggestions();
    RECT placed{};
    Operator().WhenMenu([&](const device::ModalElement& e) {
      // Read while the menu is still open; after the dismissal its window can no longer be
      // measured.
      placed = device::MenuRect(e.window);
      device::DismissMenu();
    });
    TPMPARAMS params{sizeof(TPMPARAMS), c.exclude};
    TrackPopupMenuEx(menu, TPM_RETURNCMD, c.x, c.y, edit_, &params);
    // The comparisons are strict, so a menu that merely touches the excluded rectangle does not
    // count as overlapping.
    const bool overlaps = placed.left < c.exclude.right && placed.right > c.exclude.left &&
                          placed.top < c.exclude.bottom && placed.bottom > c.exclude.top;
    EXPECT_FALSE(overlaps) << placed.left << "," << placed.top << " " << placed.right << "," << placed.bottom;
    EXPECT_GE(placed.top, 0);
    EXPECT_LE(placed.bottom, 320);
    DestroyMenu(menu);
  }
}

TEST_F(MenuTest, WithoutReturnCommandTheChoiceIsPostedToTheOwner) {
  HMENU menu = Suggestions();
  Operator().WhenMenu(
      [](const device::ModalElement& e) { device::ChooseMenuCommand(e, IDM_FIRST_SUGGESTION); });
  // Here the result says that the call succeeded, not which item was chosen.
  EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 10, 10, app_, nullptr));
  MSG msg;
  // Taken straight from the queue, before a message loop could dispatch it to the window.
  ASSERT_TRUE(PeekMessageW(&msg, app_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), IDM_FIRST_SUGGESTION);
  DestroyMenu(menu);
}

TEST_F(MenuTest, MessageBoxAnswersWhatTheOperatorChose) {
  std::string dump;
  // The operator is given a part of the text, which is enough to recognise the longer message
  // below.
  Operator().WhenMessageBox(u"Replace anyway?", [&](const device::ModalElement& e) {
    dump = device::DumpWindowTree(e.window);
    EXPECT_EQ(e.flags, MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND | MB_TOPMOST);
    device::AnswerMessageBox(e, IDNO);
  });
  EXPECT_EQ(MessageBoxW(edit_, u"The word was not found in the dictionary. Replace anyway?", u"",
                        MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND | MB_TOPMOST),
            IDNO);
  // The buttons carry their answers as ids: 6 is IDYES and 7 is IDNO.
  EXPECT_EQ(dump, "VerbalynMessageBox id=0 \"\" focus\n"
                  "  Static id=65535 \"The word was not found in the dictionary. Replace anyway?\"\n"
                  "  Static id=6 \"Yes\"\n"
                  "  Static id=7 \"No\"\n");
  Operator().WhenMessageBox(u"completed",
                            [](const device::ModalElement& e) { device::AnswerMessageBox(e, IDOK); });
  EXPECT_EQ(MessageBoxW(app_, u"Spell Checker completed checking the document.", u"", MB_ICONINFORMATION),
            IDOK);
  Operator().WhenMessageBox(u"beginning",
                            [](const device::ModalElement& e) { device::AnswerMessageBox(e, IDYES); });
  EXPECT_EQ(MessageBoxW(app_, u"Do you want to check the beginning of the document?", u"", MB_YESNO), IDYES);
  // The boxes had the focus while they were open, and the last two belonged to app_; closing them
  // gives it back to the edit.
  EXPECT_EQ(GetFocus(), edit_);
  EXPECT_EQ(GetForegroundWindow(), app_);
}

TEST_F(MenuTest, WithoutAnOperatorTheBoxWaitsForAKey) {
  device_.Device().SetOperator(nullptr);
  // MessageBoxW blocks this thread, so the key has to come from another one.
  std::thread person([] {
    // A person presses the key once the box is there to take it.
    HWND box = nullptr;
    // Finding the box is not enough: until it has the focus, the key would go to another window.
    while ((box = FindWindowW(u"VerbalynMessageBox", nullptr)) == nullptr || GetFocus() != box)
      std::this_thread::yield();
    device::PressKey(VK_TSOFT2);
  });
  // The second soft key stands for the second button, "No".
  EXPECT_EQ(MessageBoxW(app_, u"Replace anyway?", u"", MB_YESNO | MB_ICONQUESTION), IDNO);
  person.join();
}

TEST(Strings, FormattingIsCutToTheBuffer) {
  WCHAR buffer[520];
  wsprintfW(buffer, u"Delete word \"%s\"; are you sure?", u"colour");
  EXPECT_EQ(std::u16string(buffer), u"Delete word \"colour\"; are you sure?");
  // 2047 / 1024 is an integer division and gives 1.
  wsprintfW(buffer, u"%s (%d KB)", u"Deutsch", 2047 / 1024);
  EXPECT_EQ(std::u16string(buffer), u"Deutsch (1 KB)");
  const std::u16string long_(600, u'x');
  // "File " and 600 letters make 605 characters; 519 fit beside the terminator.
  EXPECT_EQ(wnsprintfW(buffer, 520, u"File %s", long_.c_str()), 519);
  EXPECT_EQ(buffer[519], 0);
  WCHAR small[8];
  // The copy reports the lack of room but still leaves a terminated text: seven characters and the
  // terminator.
  EXPECT_EQ(StringCchCopyNW(small, 8, u"proxy.example:8080", 256), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(small), u"proxy.e");
  // Leading spaces are skipped and the number ends at the first character that is not a digit;
  // without digits the result is 0.
  EXPECT_EQ(_wtol(u"  -42abc"), -42);
  EXPECT_EQ(_wtol(u"size"), 0);
  // The most negative number negates without overflowing.
  EXPECT_EQ(_wtol(u"-9223372036854775808"), static_cast<long>(0UL - 9223372036854775808UL));
  // An array and not a literal, because _wcslwr changes the text in place.
  WCHAR name[] = u"RichInk";
  EXPECT_EQ(std::u16string(_wcslwr(name)), u"richink");
  EXPECT_EQ(_wcsicmp(u"English", u"ENGLISH"), 0);
  EXPECT_NE(wcsstr(u"dlg_inkx_host", u"inkx"), nullptr);
}

} // namespace
} // namespace verbalyn::testing
