// The screen as the windows leave it: a window never draws over what stands in front of it or
// over its own children, and what a window uncovers is painted again by whatever lies behind.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Leaves everything to the default handling, which fills the window with its class brush. Each
// pixel of a test window then has one known colour.
LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// Red, green and blue are equal in all three colours, so the order of the bytes in a COLORREF and
// in the framebuffer cannot matter.
constexpr COLORREF kGray = 0x808080;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// Each test creates plain windows, lets Pump handle the waiting messages and then reads single
// pixels from the device's framebuffer. The colour of a pixel tells which window painted it last.
class ScreenTest : public DeviceTest {
protected:
  void SetUp() override {
    Register(u"GrayWindow", GRAY_BRUSH);
    Register(u"BlackWindow", BLACK_BRUSH);
  }

  static void Register(const char16_t* name, int brush) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.lpszClassName = name;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(brush));
    RegisterClassW(&windowClass);
  }

  // Takes edges and passes on a size: {40, 40, 100, 100} becomes 60 by 60 pixels at (40, 40), so
  // pixel 100 is already outside. With a parent the window is a child, and its position counts
  // from the parent.
  static HWND Make(const char16_t* className, RECT r, HWND parent = nullptr) {
    return CreateWindowExW(0, className, u"", WS_VISIBLE | (parent != nullptr ? WS_CHILD : 0), r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent, nullptr, nullptr, nullptr);
  }

  COLORREF At(int x, int y) {
    // The framebuffer is stored row by row. Nothing checks the range, so x and y must lie on the
    // screen.
    return device_.Device().Framebuffer()[static_cast<std::size_t>(y * device::kScreenWidth + x)];
  }
};

TEST_F(ScreenTest, AWindowBehindRepaintsAroundTheOneInFront) {
  HWND back = Make(u"GrayWindow", {0, 0, 240, 320});
  HWND front = Make(u"BlackWindow", {40, 40, 100, 100});
  Pump();
  ASSERT_EQ(At(50, 50), kBlack);
  ASSERT_EQ(At(10, 10), kGray);
  // Marks the whole window behind, including the part under the front one, so only clipping keeps
  // (50, 50) black.
  InvalidateRect(back, nullptr, TRUE);
  Pump();
  EXPECT_EQ(At(50, 50), kBlack);
  EXPECT_EQ(At(10, 10), kGray);
  DestroyWindow(front);
}

TEST_F(ScreenTest, WhatAWindowUncoversIsPaintedByWhatLiesBehindOrShownEmpty) {
  Make(u"GrayWindow", {0, 0, 120, 320});
  // The two overlap from x = 100 to 119. So (110, 50) has the gray window behind it, while (150,
  // 50) has nothing behind it.
  HWND front = Make(u"BlackWindow", {100, 0, 200, 100});
  Pump();
  ASSERT_EQ(At(110, 50), kBlack);
  ASSERT_EQ(At(150, 50), kBlack);

  ShowWindow(front, SW_HIDE);
  Pump();
  EXPECT_EQ(At(110, 50), kGray);
  // With no window there, the empty screen shows white.
  EXPECT_EQ(At(150, 50), kWhite);

  ShowWindow(front, SW_SHOW);
  Pump();
  ASSERT_EQ(At(110, 50), kBlack);
  // The window now covers x = 130 to 229, so it gives up (110, 50) and takes (140, 50).
  MoveWindow(front, 130, 0, 100, 100, TRUE);
  Pump();
  EXPECT_EQ(At(110, 50), kGray);
  EXPECT_EQ(At(140, 50), kBlack);

  DestroyWindow(front);
  Pump();
  EXPECT_EQ(At(140, 50), kWhite);
}

TEST_F(ScreenTest, AParentRepaintsAroundItsChildren) {
  HWND parent = Make(u"GrayWindow", {0, 0, 240, 320});
  HWND child = Make(u"BlackWindow", {10, 10, 50, 50}, parent);
  Pump();
  ASSERT_EQ(At(20, 20), kBlack);
  SetWindowTextW(parent, u"retitled"); // marks the parent alone for painting
  Pump();
  EXPECT_EQ(At(20, 20), kBlack);
  EXPECT_EQ(At(60, 60), kGray);

  DestroyWindow(child);
  Pump();
  EXPECT_EQ(At(20, 20), kGray);
}

TEST_F(ScreenTest, AWindowBroughtToTheFrontIsPaintedWhole) {
  HWND back = Make(u"GrayWindow", {0, 0, 120, 120});
  HWND front = Make(u"BlackWindow", {60, 60, 180, 180});
  Pump();
  ASSERT_EQ(At(80, 80), kBlack);
  // Activating the window raises it. The shared square from 60 to 119 must turn gray, though the
  // back window had not painted there while it was covered.
  SetActiveWindow(back);
  Pump();
  EXPECT_EQ(At(80, 80), kGray);
  EXPECT_EQ(At(150, 150), kBlack);
  DestroyWindow(front);
}

// Another application's window, on a thread of its own that paints whenever it is woken.
class PaintingThread {
public:
  PaintingThread() {
    // The window is created on the thread itself, because its messages go to the queue of the
    // thread that made it. Starting in the constructor's body means the mutex and the other
    // members declared after thread_ already exist. The window class must be registered by then.
    thread_ = std::thread([this] {
      HWND window = CreateWindowExW(0, u"GrayWindow", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                    nullptr, nullptr);
      {
        std::lock_guard guard(mutex_);
        window_ = window;
      }
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
        // Counted only after the dispatch has returned, so whoever sees the new count finds the
        // pixels already painted.
        if (msg.message == WM_PAINT) {
          std::lock_guard guard(mutex_);
          ++paints_;
          painted_.notify_all();
        }
      }
    });
  }
  ~PaintingThread() {
    // WM_QUIT makes GetMessageW return 0, which ends the loop; without it the join would wait
    // forever. Window() waits for the first paint, so the handle is valid here.
    PostMessageW(Window(), WM_QUIT, 0, 0);
    thread_.join();
  }

  // Blocks without a time limit until the first paint. The handle is stored before the message
  // loop starts, so it is set by then.
  HWND Window() {
    std::unique_lock lock(mutex_);
    painted_.wait(lock, [&] { return paints_ > 0; });
    return window_;
  }
  // Waits for the thread's next paint after `count` paints; false when none comes.
  bool PaintedAfter(int count) {
    std::unique_lock lock(mutex_);
    // Compares counts and does not just wait for a signal, so a paint that came before this call
    // is not missed.
    return painted_.wait_for(lock, std::chrono::seconds(10), [&] { return paints_ > count; });
  }
  int Paints() {
    std::lock_guard guard(mutex_);
    return paints_;
  }

private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable painted_;
  HWND window_ = nullptr;
  int paints_ = 0;
};

TEST_F(ScreenTest, AWindowOfAnotherThreadRepaintsWhatAClosedWindowUncovered) {
  PaintingThread other;
  // Waits for the first paint, so that the black window is created afterwards and stands in front.
  other.Window();
  HWND front = Make(u"BlackWindow", {40, 40, 100, 100});
  Pump();
  ASSERT_EQ(At(50, 50), kBlack);
  // Taken before the window closes; taken later, it might already include the paint that the test
  // waits for.
  const int paints = other.Paints();
  DestroyWindow(front);
  // There is no Pump here: the other thread has to be woken and paint by itself.
  ASSERT_TRUE(other.PaintedAfter(paints));
  EXPECT_EQ(At(50, 50), kGray);
}

TEST_F(ScreenTest, AListShowsWholeRowsOnlyUnlessToldOtherwise) {
  // A row is 12 pixels high: a list 20 pixels high holds one whole row and part of another.
  HWND back = Make(u"GrayWindow", {0, 0, 240, 320});
  for (DWORD style : {DWORD{0}, LBS_NOINTEGRALHEIGHT}) {
    HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, back,
                                nullptr, nullptr, nullptr);
    for (const char16_t* item : {u"WWWW", u"WWWW"})
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    Pump();
    bool inkInSecondRow = false;
    // The second row would start at y = 12, and the list ends at 20. Without the style these lines
    // must be white all over, so neither text nor the gray parent may show there.
    for (int y = 12; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        inkInSecondRow |= At(x, y) != kWhite;
    EXPECT_EQ(inkInSecondRow, style == LBS_NOINTEGRALHEIGHT);
    DestroyWindow(list);
  }
}

} // namespace
} // namespace verbalyn::testing
