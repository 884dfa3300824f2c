// Target window access: the class table and kind bits, the 8-bit text with the rich edit's CRs
// and the low-byte rule, the focused window, and pasting through the clipboard.
#include "run/target_window.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/device.h"
#include "run/spell_ui.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn {
namespace {

using testing::DeviceTest;

// Creates windows of different classes, styles and parents and checks how the target-window
// functions classify them, read their text and find the focused one. The remaining tests move text
// between an edit and the clipboard: they select a range, call the function, then compare both the
// edit and what the clipboard holds afterwards. The clipboard is shared by the whole system and
// can be open for one user at a time, so both helpers close it before the function under test
// needs it.
class TargetWindowTest : public DeviceTest {
protected:
  std::string ClipboardText() {
    std::string text = "<none>";
    if (OpenClipboard(nullptr)) {
      if (auto* wide = static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT)))
        text = testing::Narrow(wide);
      CloseClipboard();
    }
    return text;
  }
  void SetClipboard(const std::u16string& text) {
    // LPTR fills the block with zeros, so the extra WCHAR is already the terminator. Once
    // SetClipboardData succeeds the system owns the block, which is why it is not freed here.
    auto* block = static_cast<WCHAR*>(LocalAlloc(LPTR, (text.size() + 1) * sizeof(WCHAR)));
    std::copy(text.begin(), text.end(), block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
  }
};

TEST_F(TargetWindowTest, ClassTableGivesTheKindBits) {
  struct Case {
    const char16_t* className;
    DWORD style;
    const char16_t* parentClass; // null: a top-level window
    int selStart, selEnd;
    DWORD kind;
  };
  // The bits add up. RichInk alone gives 0x002 and under an InkX parent 0x007; a password style
  // adds 0x100 and a non-empty selection 0x200, so the rich edit with 0 to 4 selected gives 0x009
  // + 0x200 = 0x209. Letter case in the class name does not matter, and a class outside the table
  // gives 0.
  const Case cases[] = {
      {u"Edit", 0, u"VerbalynTestApp", 0, 0, 0x001},
      {u"EDIT", 0, u"VerbalynTestApp", 0, 0, 0x001},
      {u"Edit", ES_PASSWORD, u"VerbalynTestApp", 0, 0, 0x101},
      {u"Edit", 0, u"VerbalynTestApp", 2, 5, 0x201},
      {u"RichInk", 0, u"InkX", 0, 0, 0x007},
      {u"RichInk", 0, nullptr, 0, 0, 0x002},
      {u"RichInk", 0, u"VerbalynTestApp", 1, 3, 0x202},
      {u"RichEdit20W", 0, u"VerbalynTestApp", 0, 0, 0x009},
      {u"atl:richedit50w", 0, u"VerbalynTestApp", 0, 4, 0x209},
      {u"Button", 0, u"VerbalynTestApp", 0, 0, 0},
  };
  OpenApplication(u"");
  for (const Case& c : cases) {
    HWND parent = app_;
    if (c.parentClass != nullptr && std::u16string(c.parentClass) == u"InkX")
      parent = CreateWindowExW(0, u"InkX", u"", WS_CHILD, 0, 0, 100, 100, app_, nullptr, nullptr, nullptr);
    // A child window cannot be created without a parent, so WS_CHILD is left out for the top-level
    // case.
    const DWORD style = (c.parentClass != nullptr ? WS_CHILD : 0) | c.style;
    HWND window = CreateWindowExW(0, c.className, u"hello world", style, 0, 0, 100, 20,
                                  c.parentClass != nullptr ? parent : nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(c.selStart), c.selEnd);
    EXPECT_EQ(ClassifyTextWindow(window), c.kind) << testing::Narrow(c.className);
    DestroyWindow(window);
  }
  // A handle whose window is already destroyed must give 0 too.
  HWND gone = CreateWindowExW(0, u"Edit", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  EXPECT_EQ(ClassifyTextWindow(gone), 0u);
}

TEST_F(TargetWindowTest, TextKeepsLowBytesAndDropsTheRichEditsCarriageReturns) {
  struct Case {
    const char16_t* className;
    std::u16string text;
    std::string expected;
    unsigned length;
  };
  // The length counts the window's characters, not those of the result: the rich edit still
  // reports 4 after losing its CR. U+0100 has a low byte of 0, which ends the string after "abc"
  // although the length is 5.
  const Case cases[] = {
      {u"RichEdit20W", u"a\r\nb", "a\nb", 4}, {u"Edit", u"a\r\nb", "a\r\nb", 4},
      {u"Edit", u"abc\u0100d", "abc", 5},     {u"Edit", u"caf\u00e9", "caf\xe9", 4},
      {u"Edit", u"\u0441x", "Ax", 2}, // U+0441's low byte is 0x41
  };
  OpenApplication(u"");
  for (const Case& c : cases) {
    HWND window = CreateWindowExW(0, c.className, c.text.c_str(), WS_CHILD | ES_MULTILINE, 0, 0, 100, 20,
                                  app_, nullptr, nullptr, nullptr);
    unsigned length = 99;
    // The function returns an array the caller owns and must release with delete[].
    std::unique_ptr<char[]> text(GetTargetText(window, &length));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text.get()), c.expected);
    EXPECT_EQ(length, c.length);
    DestroyWindow(window);
  }
  SetWindowTextW(edit_, u"");
  // The preset 99 shows that the length is written even when there is no text and the result is
  // null.
  unsigned length = 99;
  EXPECT_EQ(GetTargetText(edit_, &length), nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(GetTargetText(edit_), nullptr);
}

TEST_F(TargetWindowTest, FocusedWindowOfTheForegroundApplication) {
  OpenApplication(u"text");
  EXPECT_EQ(GetFocusedWindow(), edit_);
  EXPECT_TRUE(
      IsInkWindow(CreateWindowExW(0, u"InkX", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)));
  EXPECT_FALSE(IsInkWindow(edit_));

  WNDCLASSW desktop{};
  desktop.lpfnWndProc = DefWindowProcW;
  desktop.lpszClassName = u"DesktopExplorerWindow";
  RegisterClassW(&desktop);
  HWND shell = CreateWindowExW(0, u"DesktopExplorerWindow", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                               nullptr, nullptr);
  // With a window of this class in front the answer is null, although the edit was found a moment
  // earlier.
  SetForegroundWindow(shell);
  EXPECT_EQ(GetFocusedWindow(), nullptr);
}

TEST_F(TargetWindowTest, InsertTextPastesOverTheSelectionAndLeavesItOnTheClipboard) {
  OpenApplication(u"hello wrold again");
  SetClipboard(u"before");
  SendMessageW(edit_, EM_SETSEL, 6, 11);
  EXPECT_TRUE(SpellUI_InsertText(edit_, nullptr, FALSE));
  EXPECT_EQ(Text(edit_), u"hello wrold again");
  EXPECT_EQ(ClipboardText(), "before") << "a null text leaves the clipboard alone";

  // The selection from 6 to 11 survived the null call, so "world" replaces "wrold". The earlier
  // "before" is not put back.
  EXPECT_TRUE(SpellUI_InsertText(edit_, u"world", TRUE));
  EXPECT_EQ(Text(edit_), u"hello world again");
  EXPECT_EQ(ClipboardText(), "world");
}

TEST_F(TargetWindowTest, SelectionThroughTheClipboardLosesItsCarriageReturns) {
  OpenApplication(u"one\r\ntwo three");
  // Characters 0 to 8 are "one", CR, LF and "two" (3 + 2 + 3). The CR is dropped from the returned
  // copy, not from the clipboard.
  SendMessageW(edit_, EM_SETSEL, 0, 8);
  std::unique_ptr<char[]> text(GetSelectionViaClipboard(edit_));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text.get()), "one\ntwo");
  EXPECT_EQ(ClipboardText(), "one\r\ntwo");
}

} // namespace
} // namespace verbalyn
