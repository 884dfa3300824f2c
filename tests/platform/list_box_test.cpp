// The list box: sorting, item data, and the searches that start after a given item.
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Builds list boxes through plain window messages and checks what they answer. MakeList opens the
// application first, because the list is a child of app_, then adds the strings one by one, so
// with LBS_SORT their positions follow the sort and not the order passed in. The tests then read
// back indexes, texts and the selection with further messages. The last test puts a spinner beside
// the list and moves the selection with key presses.
class ListBoxTest : public DeviceTest {
protected:
  HWND MakeList(DWORD style, std::initializer_list<const char16_t*> items) {
    OpenApplication(u"");
    HWND list = CreateWindowExW(0, u"listbox", nullptr, WS_CHILD | WS_VISIBLE | style, 5, 14, 124, 12, app_,
                                reinterpret_cast<HMENU>(1004), nullptr, nullptr);
    for (const char16_t* item : items)
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return list;
  }
  static std::u16string Item(HWND list, int index) {
    // Room for 63 characters and the terminator, enough for the short labels used here.
    WCHAR text[64];
    if (SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)) == LB_ERR)
      return u"<none>";
    return text;
  }
};

TEST_F(ListBoxTest, SortedIgnoringLetterCase) {
  HWND list = MakeList(LBS_SORT | LBS_NOTIFY, {u"french", u"German", u"English"});
  EXPECT_EQ(Item(list, 0), u"English");
  EXPECT_EQ(Item(list, 1), u"french");
  EXPECT_EQ(Item(list, 2), u"German");
  // Item 1 is "french": six characters, the terminator not counted.
  EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 1, 0), 6);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, SelectStringStartsAfterTheGivenItem) {
  HWND list = MakeList(LBS_SORT, {u"English", u"English UK"});
  // From item 0 the search runs 1, then wraps to 0: 'English UK' begins with 'english' too.
  EXPECT_EQ(SendMessageW(list, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(u"english")), 1);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  // Starting after -1 means starting at item 0, so this time "English" itself is found.
  EXPECT_EQ(
      SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"english")), 0);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Dutch"));
  // "Dutch" sorted to the front and pushed the others to 1 and 2, so the search after item 0 meets
  // "English" first.
  EXPECT_EQ(SendMessageW(list, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(u"English")), 1);
  EXPECT_EQ(Item(list, 1), u"English");
  EXPECT_EQ(SendMessageW(list, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(u"French")), LB_ERR);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1); // a failed search keeps the selection
}

TEST_F(ListBoxTest, FindStringExactIgnoresLetterCaseAndWholeTextCounts) {
  HWND list = MakeList(LBS_SORT, {u"Apple", u"apple pie"});
  EXPECT_EQ(
      SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"APPLE")), 0);
  // "app" begins both items but is the whole text of neither.
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"app")),
            LB_ERR);
  // Item 0 begins with "app" as well; the answer 1 shows that the prefix search, too, starts after
  // the given item.
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>(u"app")), 1);
}

TEST_F(ListBoxTest, ItemDataStaysWithItsItemThroughSorting) {
  HWND list = MakeList(LBS_SORT, {});
  const int b = static_cast<int>(SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"b (1 KB)")));
  SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(b), 7);
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(b), 0);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"a (2 KB)")); // goes in front
  EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 1, 0), 7);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1); // the selection follows its item
  // Clearing the selection with -1 answers LB_ERR even when it works, so the next line checks the
  // result separately.
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
  // Deleting answers the number of items left: two less one.
  EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 0, 0), 1);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 5, 0), LB_ERR);
}

TEST_F(ListBoxTest, UnsortedKeepsTheOrderOfAdding) {
  HWND list = MakeList(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, {u"Enter", u"Volume Up", u"1"});
  // A sorted list would have put "1" in front.
  EXPECT_EQ(Item(list, 0), u"Enter");
  EXPECT_EQ(Item(list, 2), u"1");
}

TEST_F(ListBoxTest, SpinnerCyclesTheListWithLeftAndRight) {
  HWND list = MakeList(LBS_SORT | LBS_NOTIFY, {u"Dutch", u"English", u"French"});
  HWND spinner = CreateWindowExW(0, u"msctls_updown32", nullptr, WS_CHILD | WS_VISIBLE | 0x277, 111, 6, 10, 6,
                                 app_, reinterpret_cast<HMENU>(1005), nullptr, nullptr);
  ASSERT_NE(spinner, nullptr);
  // No message has set a buddy yet, so the spinner must have taken the list while it was being
  // created.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spinner, UDM_GETBUDDY, 0, 0)), list);
  SendMessageW(spinner, UDM_SETBUDDY, 0, 0); // as after fitting: it stays with its list
  SendMessageW(list, LB_SETCURSEL, 2, 0);
  // Keys go to the focus window, so the list needs the focus before the presses.
  SetFocus(list);
  Press(VK_RIGHT); // wraps to the first
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
  // The other way round the end: from item 0 back to item 2.
  Press(VK_LEFT);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
  Press(VK_LEFT);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
}

} // namespace
} // namespace verbalyn::testing
