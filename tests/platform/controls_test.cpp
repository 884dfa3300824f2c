// Buttons, statics, drawing and the window tree dump.
#include <algorithm>

#include "platform/window_dump.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Tests buttons, fonts, the cursor and the window tree dump below a parent window that records
// what its children send it. SetUp points g_parent at the fixture's record before it creates the
// window, because ParentProcedure writes through that pointer. The tests then send messages or
// keys to a child and look at the result in parent_, in the framebuffer or in the dump's text.
struct Parent {
  std::vector<WPARAM> commands;
  UINT drawnState = 0;
  UINT drawnId = 0;
};
// A window procedure gets no fixture pointer, so it reaches the running test's record through this
// global, which is set from SetUp to TearDown.
Parent* g_parent = nullptr;

LRESULT ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND)
    g_parent->commands.push_back(wParam);
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    g_parent->drawnState = item->itemState;
    g_parent->drawnId = item->CtlID;
    HBRUSH brush = CreateSolidBrush(0x800080);
    FillRect(item->hDC, &item->rcItem, brush);
    // FillRect does not take over the brush, so it is deleted on each draw.
    DeleteObject(brush);
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class ControlsTest : public DeviceTest {
protected:
  void SetUp() override {
    g_parent = &parent_;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ParentProcedure;
    windowClass.lpszClassName = u"Parent";
    // White is the colour that the owner-draw test expects outside the button.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, u"Parent", u"Parent", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                              nullptr);
    SetForegroundWindow(window_);
  }
  void TearDown() override { g_parent = nullptr; }
  HWND window_ = nullptr;
  Parent parent_;
};

TEST_F(ControlsTest, AutoCheckBoxTogglesAndNotifies) {
  HWND box =
      CreateWindowExW(0, u"button", u"Ignore words in UPPERCASE", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 5,
                      29, 200, 15, window_, reinterpret_cast<HMENU>(1006), nullptr, nullptr);
  SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  SetFocus(box);
  // Return acts as a click on the focused box, so it clears the check set just before and notifies
  // the parent.
  Press(VK_RETURN);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  SendMessageW(box, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  // The check changed three times but two notifications came: BM_SETCHECK is silent, while the key
  // and BM_CLICK each send BN_CLICKED.
  EXPECT_EQ(parent_.commands,
            (std::vector<WPARAM>{MAKEWPARAM(1006, BN_CLICKED), MAKEWPARAM(1006, BN_CLICKED)}));
}

TEST_F(ControlsTest, OwnerDrawnButtonIsDrawnByItsParent) {
  HWND link = CreateWindowExW(0, u"button", u"www.example.com", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 40, 60,
                              100, 16, window_, reinterpret_cast<HMENU>(1006), nullptr, nullptr);
  SetFocus(link);
  // Painting happens now rather than at some later pump, so WM_DRAWITEM has filled parent_ before
  // it is read.
  UpdateWindow(window_);
  EXPECT_EQ(parent_.drawnId, 1006u);
  EXPECT_TRUE(parent_.drawnState & ODS_FOCUS);
  const auto pixels = device_.Device().Framebuffer();
  // The index is y * width + x, here the point (50, 65), inside the button that spans x 40 to 139
  // and y 60 to 75. The colour has equal red and blue parts, so their order does not matter.
  EXPECT_EQ(pixels[static_cast<std::size_t>(65 * 240 + 50)], 0x800080u);
  // The point (50, 50) lies ten rows above the button and keeps the parent's background.
  EXPECT_EQ(pixels[static_cast<std::size_t>(50 * 240 + 50)], 0xFFFFFFu);
}

TEST_F(ControlsTest, FontsHaveFixedMetricsAndDescribeThemselves) {
  LOGFONTW font{};
  ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font), static_cast<int>(sizeof font));
  font.lfWeight = FW_BOLD;
  // A negative height asks for the character height, and this font then reports 14 for the whole
  // line as well.
  font.lfHeight = -14;
  HFONT bold = CreateFontIndirectW(&font);
  LOGFONTW back{};
  GetObjectW(bold, sizeof back, &back);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  HDC dc = GetDC(window_);
  SelectObject(dc, bold);
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  EXPECT_EQ(metrics.tmHeight, 14);
  EXPECT_EQ(metrics.tmAveCharWidth, 7);
  RECT rect{0, 0, 240, 0};
  // DT_CALCRECT measures without drawing. Two lines of 14 pixels give 28, and the longest line,
  // "lines", gives 5 * 7 = 35 for the right edge.
  EXPECT_EQ(DrawTextW(dc, u"two\nlines", -1, &rect, DT_CALCRECT), 28);
  EXPECT_EQ(rect.right, 35);
  ReleaseDC(window_, dc);
  EXPECT_TRUE(DeleteObject(bold));
}

TEST_F(ControlsTest, DumpShowsTheTree) {
  OpenApplication(u"hello");
  SendMessageW(edit_, EM_SETSEL, 1, 3);
  // WS_VISIBLE is left out on purpose, which is what puts "hidden" into this label's line of the
  // dump.
  HWND label = CreateWindowExW(0, u"static", u"Main dictionary:", WS_CHILD, 5, 21, 113, 9, app_,
                               reinterpret_cast<HMENU>(1017), nullptr, nullptr);
  ASSERT_NE(label, nullptr);
  HWND list = CreateWindowExW(0, u"listbox", u"", WS_CHILD | WS_VISIBLE | LBS_SORT, 5, 40, 100, 12, app_,
                              reinterpret_cast<HMENU>(1004), nullptr, nullptr);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"French"));
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"English \"US\""));
  // LBS_SORT has placed "English" before "French" although it was added later, so index 1 is
  // French.
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  const std::string dump = device::DumpWindowTree(app_);
  EXPECT_EQ(dump, "VerbalynTestApp id=0 \"Test App\"\n"
                  "  Edit id=100 \"hello\" sel=1,3 focus\n"
                  "  Static id=1017 \"Main dictionary:\" hidden\n"
                  "  ListBox id=1004 \"\" items=2 current=1 [\"English \\\"US\\\"\" \"French\"]\n");
}

TEST_F(ControlsTest, DumpWritesTextAsUtf8WithControlsEscaped) {
  OpenApplication(u"caf\u00E9 \U0001F600\x01\t");
  const std::string dump = device::DumpWindowTree(app_);
  // The accented letter becomes two bytes and the surrogate pair one sequence of four, while the
  // two control characters appear as backslash escapes in plain ASCII.
  EXPECT_NE(dump.find("\"caf\xC3\xA9 \xF0\x9F\x98\x80\\x01\\t\""), std::string::npos) << dump;
}

TEST_F(ControlsTest, CursorIsRemembered) {
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // A system cursor's handle is its resource number, so it can be compared without loading the
  // cursor again.
  EXPECT_EQ(device_.Device().Cursor(), reinterpret_cast<HCURSOR>(32514));
  SetCursor(nullptr);
  EXPECT_EQ(device_.Device().Cursor(), nullptr);
}

} // namespace
} // namespace verbalyn::testing
