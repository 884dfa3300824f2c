// The edit control family: selection and caret, typing and Back, Shift with the arrows, the
// clipboard messages, the limit, the password style; rich edit line breaks; the ink control's
// shifted positions.
#include "platform/controls/controls.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Sends messages and keys to edit controls and compares text, selection and clipboard after each
// step. OpenApplication creates the control with the class and style a test needs, and many steps
// start from the selection the one before left, so their order matters. What a position means
// depends on the control: a plain edit counts CR LF as two, a rich edit as one, and the ink
// control can be shifted against its text.
class EditControlTest : public DeviceTest {};

TEST_F(EditControlTest, SetSelWithMinusOne) {
  OpenApplication(u"hello world");
  SendMessageW(edit_, EM_SETSEL, 0, -1); // 0 to -1: everything
  EXPECT_EQ(Selection(edit_), std::make_pair(0, 11));
  SendMessageW(edit_, EM_SETSEL, 2, 5);
  SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(-1), 0); // -1 as the start: no selection, caret kept
  EXPECT_EQ(Selection(edit_), std::make_pair(5, 5));
  SendMessageW(edit_, EM_SETSEL, 8, 3); // either order; positions past the end are cut back
  EXPECT_EQ(Selection(edit_), std::make_pair(3, 8));
  SendMessageW(edit_, EM_SETSEL, 4, 400);
  // The return value packs the start into the low word and the end into the high word. The end of
  // 400 was cut to the text's length, 11.
  EXPECT_EQ(SendMessageW(edit_, EM_GETSEL, 0, 0), MAKELRESULT(4, 11));
}

TEST_F(EditControlTest, ShiftWithArrowsExtendsTheSelection) {
  OpenApplication(u"hello world");
  SendMessageW(edit_, EM_SETSEL, 6, 6);
  // Shift stays down through the following presses until Release.
  Hold(VK_SHIFT);
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  EXPECT_EQ(Selection(edit_), std::make_pair(6, 9));
  // The start stays fixed at 6 and only the caret moves, from 9 back to 8.
  Press(VK_LEFT);
  EXPECT_EQ(Selection(edit_), std::make_pair(6, 8));
  Release(VK_SHIFT);
  Press(VK_RIGHT); // without Shift the selection collapses
  // The caret lands on the selection's end and does not step on to 9.
  EXPECT_EQ(Selection(edit_), std::make_pair(8, 8));
  Hold(VK_SHIFT);
  Press(VK_LEFT);
  Press(VK_LEFT);
  Press(VK_LEFT);
  Release(VK_SHIFT);
  // Now the caret runs ahead of the fixed end: it went from 8 to 5, and the smaller position is
  // still reported first.
  EXPECT_EQ(Selection(edit_), std::make_pair(5, 8));
}

TEST_F(EditControlTest, TypingReplacesTheSelectionAndBackDeletes) {
  OpenApplication(u"teh cat");
  SendMessageW(edit_, EM_SETSEL, 0, 3);
  // The first letter replaces the selected "teh" and the others follow it, which leaves the caret
  // at 3.
  Type(u"the");
  EXPECT_EQ(Text(edit_), u"the cat");
  EXPECT_EQ(Selection(edit_), std::make_pair(3, 3));
  Press(VK_TBACK);
  EXPECT_EQ(Text(edit_), u"th cat");
  // The Back key handed on by a dialog arrives as WM_HOTKEY.
  SendMessageW(edit_, WM_HOTKEY, 0, MAKELPARAM(0, VK_TBACK));
  EXPECT_EQ(Text(edit_), u"t cat");
  SendMessageW(edit_, EM_SETSEL, 0, 0);
  Press(VK_TBACK); // nothing before the caret
  EXPECT_EQ(Text(edit_), u"t cat");
}

TEST_F(EditControlTest, CopyCutAndPasteGoThroughTheClipboard) {
  OpenApplication(u"one two");
  SendMessageW(edit_, EM_SETSEL, 0, 3);
  SendMessageW(edit_, WM_COPY, 0, 0);
  SendMessageW(edit_, EM_SETSEL, 4, 7);
  SendMessageW(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit_), u"one one");
  // Positions 0 to 4 include the space, so it leaves the text and appears in the clipboard.
  SendMessageW(edit_, EM_SETSEL, 0, 4);
  SendMessageW(edit_, WM_CUT, 0, 0);
  EXPECT_EQ(Text(edit_), u"one");
  EXPECT_EQ(device::ClipboardText(), u"one ");
}

TEST_F(EditControlTest, PasswordStyleNeverCopies) {
  // The style given here replaces the default, so this edit is not multiline.
  OpenApplication(u"secret", u"Edit", ES_PASSWORD);
  // Known content goes in first, so that a copy or cut that went through would be noticed.
  device::SetClipboardText(nullptr, u"before");
  SendMessageW(edit_, EM_SETSEL, 0, -1);
  SendMessageW(edit_, WM_COPY, 0, 0);
  SendMessageW(edit_, WM_CUT, 0, 0);
  EXPECT_EQ(device::ClipboardText(), u"before");
  EXPECT_EQ(Text(edit_), u"secret");
}

TEST_F(EditControlTest, LimitCutsTypingAndPasting) {
  OpenApplication(u"");
  SendMessageW(edit_, EM_LIMITTEXT, 5, 0);
  Type(u"abcdefg");
  EXPECT_EQ(Text(edit_), u"abcde");
  device::SetClipboardText(nullptr, u"xyz");
  SendMessageW(edit_, EM_SETSEL, 4, 5);
  SendMessageW(edit_, WM_PASTE, 0, 0);
  // The selected "e" gives up its place before the limit is applied. Four characters remain, so
  // only the "x" of "xyz" fits within 5.
  EXPECT_EQ(Text(edit_), u"abcdx");
}

TEST_F(EditControlTest, PositionFromCharacter) {
  OpenApplication(u"ab\r\ncd");
  // A font of 0 goes back to the control's default, whose lines are 12 pixels apart.
  SendMessageW(edit_, WM_SETFONT, 0, 0);
  const LRESULT first = SendMessageW(edit_, EM_POSFROMCHAR, 1, 0);
  // CR and LF each take a position: a 0, b 1, CR 2, LF 3, c 4, d 5.
  const LRESULT second = SendMessageW(edit_, EM_POSFROMCHAR, 5, 0); // 'd', second line
  EXPECT_EQ(HIWORD(first) + 12, HIWORD(second));
  // 'b' and 'd' are both second in their lines, after letters of equal width.
  EXPECT_EQ(LOWORD(first), LOWORD(second));
  EXPECT_EQ(SendMessageW(edit_, EM_POSFROMCHAR, 6, 0) != -1, true); // just behind the text
  EXPECT_EQ(SendMessageW(edit_, EM_POSFROMCHAR, 7, 0), -1);         // past it: cannot be mapped
}

TEST_F(EditControlTest, SingleLineEditPastesOnlyTheFirstLine) {
  // ES_MULTILINE is missing here, so the paste ends at the line break.
  OpenApplication(u"", u"Edit", ES_AUTOHSCROLL);
  device::SetClipboardText(nullptr, u"first\r\nsecond");
  SendMessageW(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit_), u"first");
}

TEST_F(EditControlTest, EveryEditClassNameIsTheSameControl) {
  OpenApplication(u"");
  for (const char16_t* name : device::kEditClassNames) {
    HWND edit = CreateWindowExW(0, name, u"abc", WS_CHILD, 0, 0, 100, 20, app_, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr) << Narrow(name);
    SendMessageW(edit, EM_SETSEL, 1, 2);
    EXPECT_EQ(Selection(edit), std::make_pair(1, 2)) << Narrow(name);
    // The control reports the name it was created with, not one shared name for the whole family.
    WCHAR reported[64];
    GetClassNameW(edit, reported, 64);
    EXPECT_EQ(std::u16string(reported), name);
  }
}

TEST_F(EditControlTest, RichEditReadsLineBreaksAsCrLfButCountsThemOnce) {
  OpenApplication(u"a\r\nb", u"RichEdit20W");
  // The length counts both characters of the break, although a selection counts it once: a is 0,
  // the break 1, b 2. So 0 to 3 below covers the whole text.
  EXPECT_EQ(GetWindowTextLengthW(edit_), 4);
  EXPECT_EQ(Text(edit_), u"a\r\nb");
  SendMessageW(edit_, EM_SETSEL, 2, 3); // 'b' is position 2
  SendMessageW(edit_, WM_COPY, 0, 0);
  EXPECT_EQ(device::ClipboardText(), u"b");
  SendMessageW(edit_, EM_SETSEL, 0, 3);
  SendMessageW(edit_, WM_COPY, 0, 0);
  EXPECT_EQ(device::ClipboardText(), u"a\r\nb");
  Press(VK_LEFT); // collapse to 0
  Press(VK_RIGHT);
  Press(VK_RIGHT); // one step over the break
  EXPECT_EQ(Selection(edit_), std::make_pair(2, 2));
}

TEST_F(EditControlTest, PlainEditCountsCrLfAsTwoPositions) {
  OpenApplication(u"a\r\nb");
  EXPECT_EQ(GetWindowTextLengthW(edit_), 4);
  // Here the same text puts 'b' at 3, where the rich edit has it at 2.
  SendMessageW(edit_, EM_SETSEL, 3, 4);
  SendMessageW(edit_, WM_COPY, 0, 0);
  EXPECT_EQ(device::ClipboardText(), u"b");
}

TEST_F(EditControlTest, InkControlPositionsMayLieShiftedAgainstItsText) {
  OpenApplication(u"");
  HWND host = CreateWindowExW(0, u"InkX", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 200, app_, nullptr, nullptr,
                              nullptr);
  HWND ink = CreateWindowExW(0, u"RichInk", u"hello wrold", WS_CHILD | WS_VISIBLE, 0, 0, 240, 200, host,
                             nullptr, nullptr, nullptr);
  device::SetInkPositionShift(ink, 2);
  // Position 6 of the messages stands for character 8: the word selected is off by two.
  SendMessageW(ink, EM_SETSEL, 6, 11);
  SendMessageW(ink, WM_COPY, 0, 0);
  // With a shift of 2, 6 to 11 means characters 8 to 13. The text ends at 11, which leaves "old".
  EXPECT_EQ(device::ClipboardText(), u"old");
  // Positions are shifted back when they are read: the end at character 11 is reported as 9.
  EXPECT_EQ(SendMessageW(ink, EM_GETSEL, 0, 0), MAKELRESULT(6, 9)); // the end is held by the text's end
  // Taking 2 off both ends of "wrold", characters 6 to 11, gives 4 to 9, which selects the whole
  // word.
  SendMessageW(ink, EM_SETSEL, 4, 9);
  SendMessageW(ink, WM_COPY, 0, 0);
  EXPECT_EQ(device::ClipboardText(), u"wrold");
  // The shift affects positions only; the text reads as it was set.
  EXPECT_EQ(Text(ink), u"hello wrold");
  EXPECT_EQ(SendMessageW(ink, EM_INKSCROLLCARET, 0, 0), 0);
}

} // namespace
} // namespace verbalyn::testing
