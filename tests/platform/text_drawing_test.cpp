// Text on the screen: each character's glyph inside its fixed cell, in the text colour over the
// background the mode asks for, and nothing outside the text. The assertions hold for any
// typeface, so they do not pin the host font's pixels.
#include <string>

#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

constexpr COLORREF kScreen = RGB(0, 160, 0); // what lies beneath: no colour the text uses

class TextDrawingTest : public DeviceTest {
protected:
  void SetUp() override { dc_ = GetDC(nullptr); }
  void TearDown() override { ReleaseDC(nullptr, dc_); }

  static COLORREF Pixel(const std::vector<COLORREF>& screen, int x, int y) {
    return screen[static_cast<std::size_t>(y * device::kScreenWidth + x)];
  }
  // Pixels of `colour` in [left, right) x [top, bottom).
  static int Count(const std::vector<COLORREF>& screen, RECT area, COLORREF colour) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        count += Pixel(screen, x, y) == colour ? 1 : 0;
    return count;
  }
  // The system font in `weight`; the device drops it with everything else at the test's end.
  static HFONT Font(LONG weight) {
    LOGFONTW font{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    font.lfWeight = weight;
    return CreateFontIndirectW(&font);
  }
  void PaintScreen() {
    const RECT whole{0, 0, device::kScreenWidth, device::kScreenHeight};
    HBRUSH brush = CreateSolidBrush(kScreen);
    FillRect(dc_, &whole, brush);
    DeleteObject(brush);
  }

  HDC dc_ = nullptr;
};

TEST_F(TextDrawingTest, EachCharacterInksItsOwnCellAndNothingElse) {
  struct Case {
    const char* name;
    int mode;
    COLORREF text;
    COLORREF background;
    LONG weight;
  };
  const Case cases[] = {
      {"transparent", TRANSPARENT, 0x000000, 0xFFFFFF, FW_NORMAL}, // its background must not show
      {"selection", OPAQUE, 0xFFFFFF, RGB(0, 0, 128), FW_NORMAL},
      {"bold", TRANSPARENT, RGB(0, 0, 255), 0, FW_BOLD},
  };
  // Letters, a digit, punctuation, an accent, and characters the typeface lacks (a CJK
  // ideograph, a control character): each gets its own cell.
  const std::u16string text = u"Ag 7,\u00C9\u4E2D\u0001";
  const std::size_t space = text.find(u' ');
  const RECT rect{30, 40, 200, 80};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintScreen();
    SelectObject(dc_, Font(c.weight));
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc_, &metrics));
    SetBkMode(dc_, c.mode);
    SetTextColor(dc_, c.text);
    SetBkColor(dc_, c.background);
    RECT drawn = rect;
    ASSERT_EQ(DrawTextW(dc_, text.c_str(), -1, &drawn, DT_SINGLELINE), metrics.tmHeight);

    const auto screen = device_.Device().Framebuffer();
    const COLORREF behind = c.mode == OPAQUE ? c.background : kScreen;
    const RECT textRect{rect.left, rect.top,
                        rect.left + static_cast<LONG>(text.size()) * metrics.tmAveCharWidth,
                        rect.top + metrics.tmHeight};
    const int cellArea = metrics.tmAveCharWidth * metrics.tmHeight;
    std::vector<std::vector<bool>> shapes; // each cell's inked pixels
    for (std::size_t i = 0; i < text.size(); ++i) {
      const LONG left = textRect.left + static_cast<LONG>(i) * metrics.tmAveCharWidth;
      const RECT cell{left, textRect.top, left + metrics.tmAveCharWidth, textRect.bottom};
      shapes.emplace_back();
      for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
          shapes.back().push_back(Pixel(screen, x, y) == c.text);
      if (i == space) {
        EXPECT_EQ(Count(screen, cell, behind), cellArea) << "a space draws only background";
        continue;
      }
      EXPECT_GT(Count(screen, cell, c.text), 0) << "cell " << i;
      if (c.mode == OPAQUE) {
        EXPECT_EQ(Count(screen, cell, kScreen), 0) << "cell " << i << " shows what was beneath";
      }
    }
    EXPECT_NE(shapes[0], shapes[1]) << "A and g drawn alike";
    EXPECT_NE(shapes[1], shapes[3]) << "g and 7 drawn alike";
    const int outside = device::kScreenWidth * device::kScreenHeight -
                        (textRect.right - textRect.left) * (textRect.bottom - textRect.top);
    const int untouchedInside = Count(screen, textRect, kScreen);
    const RECT whole{0, 0, device::kScreenWidth, device::kScreenHeight};
    EXPECT_EQ(Count(screen, whole, kScreen) - untouchedInside, outside) << "drawn outside the text";
  }
}

TEST_F(TextDrawingTest, BoldLettersCarryMoreInk) {
  const std::u16string word = u"Mississippi";
  int ink[2] = {};
  const LONG weights[2] = {FW_NORMAL, FW_BOLD};
  for (int i = 0; i < 2; ++i) {
    SelectObject(dc_, Font(weights[i]));
    RECT rect{0, 20 * i, 240, 20 * i + 20};
    DrawTextW(dc_, word.c_str(), -1, &rect, DT_SINGLELINE);
    ink[i] = Count(device_.Device().Framebuffer(), rect, 0x000000);
  }
  EXPECT_GT(ink[1], ink[0]);
}

} // namespace
} // namespace verbalyn::testing
