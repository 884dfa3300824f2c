// The clipboard: one holder at a time, blocks that belong to it once set.
#include <cstring>
#include <future>
#include <thread>

#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Exercises the clipboard through its API and through an edit control's paste. Data goes in and
// comes out between an OpenClipboard that succeeded and its CloseClipboard, and a close left out
// would make the next open fail. A block the clipboard accepts is no longer freed by the test,
// while a refused one stays with the test.
class ClipboardTest : public DeviceTest {};

// LPTR zeroes the block, so the two units beyond the text terminate it: u"word" takes 6 units and
// the last two stay zero.
HLOCAL Block(std::u16string_view text) {
  auto* block = static_cast<WCHAR*>(LocalAlloc(LPTR, (text.size() + 2) * sizeof(WCHAR)));
  std::memcpy(block, text.data(), text.size() * sizeof(WCHAR));
  return block;
}

TEST_F(ClipboardTest, TextRoundTrip) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  HLOCAL block = Block(u"word");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
  EXPECT_TRUE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  const auto* text = static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"word");
  // No CF_TEXT version is made from the Unicode text.
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
}

TEST_F(ClipboardTest, BusyWhileAnotherHolderHasItOpen) {
  // The two promises fix the order: the checks start once the holder has the clipboard open, and
  // it lets go when they are done.
  std::promise<void> opened;
  std::promise<void> release;
  std::thread holder([&] {
    EXPECT_TRUE(OpenClipboard(nullptr));
    opened.set_value();
    release.get_future().wait();
    CloseClipboard();
  });
  opened.get_future().wait();
  EXPECT_FALSE(OpenClipboard(nullptr));
  // Without holding it, nothing can be set or read.
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  HLOCAL block = Block(u"x");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  LocalFree(block);
  release.set_value();
  // The join ensures that CloseClipboard has run before the next open.
  holder.join();
  EXPECT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
}

TEST_F(ClipboardTest, PasteReadsNoFurtherThanTheBlock) {
  OpenApplication(u"");
  // A block without a terminator: the paste stops at the block's end.
  auto* block = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, 3 * sizeof(WCHAR)));
  block[0] = u'a';
  block[1] = u'b';
  block[2] = u'c';
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  SendMessageW(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit_), u"abc");
}

} // namespace
} // namespace verbalyn::testing
