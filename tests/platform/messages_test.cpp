// Messages across threads, posted messages and windows that go away, timers on the virtual clock.
#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Records what a window procedure is given, so the tests can check who ran it, when and in which
// order. RecordingProcedure writes into the Seen that g_seen points to; the fixture sets that
// pointer before it registers the "Recorder" class and clears it after the test. MakeRecorder
// creates a window on the calling thread, and that thread then has to pump for it. Tests either
// send and look at the answer, or post or set timers, let Pump or Advance deliver, and compare the
// recorded lists.
struct Seen {
  std::atomic<bool> ownerPumping{false};
  std::atomic<bool> ranWhilePumping{false};
  std::thread::id ranOn;
  HWND callBack = nullptr;
  LRESULT callBackResult = 0;
  std::vector<UINT_PTR> timers;
  std::vector<DWORD> ticks;
  std::vector<UINT> messages;
};
// A window procedure is a plain function without a context argument, so it finds the current
// test's record here.
Seen* g_seen = nullptr;

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    g_seen->ranOn = std::this_thread::get_id();
    g_seen->ranWhilePumping = g_seen->ownerPumping.load();
    // While its sender waits, a send back to the sender's window must still get through.
    if (g_seen->callBack != nullptr)
      g_seen->callBackResult = SendMessageW(g_seen->callBack, WM_USER + 2, 0, 0);
    // A result that depends on the argument shows that the argument arrived and the answer came
    // back: 21 gives 42.
    return static_cast<LRESULT>(wParam) * 2;
  }
  if (message == WM_USER + 2)
    return 77;
  if (message == WM_TIMER) {
    g_seen->timers.push_back(wParam);
    g_seen->ticks.push_back(GetTickCount());
    // Timers repeat until they are killed; this makes timer 2 fire once.
    if (wParam == 2)
      KillTimer(window, 2);
    return 0;
  }
  // WM_USER + 1 and + 2 have returned by now and do not appear in the list. Recorded messages
  // still go on to the default procedure.
  if (message >= WM_USER)
    g_seen->messages.push_back(message);
  return DefWindowProcW(window, message, wParam, lParam);
}

class MessagesTest : public DeviceTest {
protected:
  void SetUp() override {
    g_seen = &seen_;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.lpszClassName = u"Recorder";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
  }
  void TearDown() override { g_seen = nullptr; }
  static HWND MakeRecorder() {
    return CreateWindowExW(0, u"Recorder", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  Seen seen_;
};

TEST_F(MessagesTest, CrossThreadSendWaitsForTheOwnersPump) {
  HWND mine = MakeRecorder();
  seen_.callBack = mine;
  // Two promises order the threads: made hands over the window once it exists, go keeps the owner
  // from pumping until this thread is about to send.
  std::promise<HWND> made;
  std::promise<void> go;
  std::thread owner([&] {
    HWND window = MakeRecorder();
    made.set_value(window);
    go.get_future().wait();
    // Set before the first GetMessageW, so the procedure sees it as true if it ran inside the
    // loop.
    seen_.ownerPumping = true;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
      DispatchMessageW(&msg);
    DestroyWindow(window);
  });
  HWND theirs = made.get_future().get();
  go.set_value();
  EXPECT_EQ(SendMessageW(theirs, WM_USER + 1, 21, 0), 42);
  // The procedure runs on the thread that made the window, not on the sender's.
  EXPECT_EQ(seen_.ranOn, owner.get_id());
  EXPECT_TRUE(seen_.ranWhilePumping);
  // This thread was blocked in its own send and still answered the one coming back.
  EXPECT_EQ(seen_.callBackResult, 77);
  // WM_QUIT makes GetMessageW answer 0, which ends the owner's loop; the join below depends on
  // that.
  PostThreadMessageW(GetWindowThreadProcessId(theirs, nullptr), WM_QUIT, 0, 0);
  PostMessageW(theirs, WM_CLOSE, 0, 0);
  owner.join();
}

TEST_F(MessagesTest, AThreadThatEndedTakesItsWindowsAlongAndAnswersNoMore) {
  HWND leftOpen = nullptr;
  std::thread::id ended;
  std::thread program([&] {
    ended = std::this_thread::get_id();
    leftOpen = MakeRecorder();
    CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, leftOpen, nullptr, nullptr,
                    nullptr);
    // Called on the ending thread itself, while it still owns the window and its child.
    device::EndThread();
  });
  program.join();
  // Nobody called DestroyWindow: the window went with its thread.
  EXPECT_FALSE(IsWindow(leftOpen));
  // What is still sent to it (through a hook it left, say) no longer waits for it.
  auto& device = device_.Device();
  device::Device::Lock lock(device.mutex);
  // The function would answer 5; 0 shows that its result was not used. The lock is passed along
  // because the device's mutex must be held for the call.
  EXPECT_EQ(device.CallOnThread(lock, ended, [] { return LRESULT{5}; }), 0);
}

TEST_F(MessagesTest, SendToNoWindowAnswersZero) {
  HWND window = MakeRecorder();
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(window));
  // A living recorder would have answered 42.
  EXPECT_EQ(SendMessageW(window, WM_USER + 1, 21, 0), 0);
  EXPECT_FALSE(PostMessageW(window, WM_USER + 5, 0, 0));
}

TEST_F(MessagesTest, PostedMessageForAWindowDestroyedBeforeDeliveryIsDropped) {
  HWND gone = MakeRecorder();
  HWND stays = MakeRecorder();
  PostMessageW(gone, WM_USER + 5, 0, 0);
  PostMessageW(stays, WM_USER + 6, 0, 0);
  // Both messages are in the queue by now, so one of them has lost its window before Pump gets to
  // it.
  DestroyWindow(gone);
  Pump();
  EXPECT_EQ(seen_.messages, std::vector<UINT>{WM_USER + 6});
}

TEST_F(MessagesTest, QuitComesAfterThePostedMessages) {
  HWND window = MakeRecorder();
  PostMessageW(window, WM_USER + 5, 0, 0);
  PostQuitMessage(3);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 5u);
  // False marks the quit message, which is still filled in: wParam carries the exit code given to
  // PostQuitMessage.
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessagesTest, TimerFiresExactlyWhenTheClockPassesIt) {
  HWND window = MakeRecorder();
  const DWORD start = GetTickCount();
  ASSERT_EQ(SetTimer(window, 501, 800, nullptr), 501u);
  Advance(799);
  EXPECT_TRUE(seen_.timers.empty());
  // 799 + 1 reaches the 800 exactly, and that is enough for the timer to fire.
  Advance(1);
  ASSERT_EQ(seen_.timers, std::vector<UINT_PTR>{501});
  EXPECT_EQ(seen_.ticks[0], start + 800);
  EXPECT_TRUE(KillTimer(window, 501));
  // Without the kill the timer would have fired six more times in these 5000 ticks.
  Advance(5000);
  EXPECT_EQ(seen_.timers.size(), 1u);
  EXPECT_FALSE(KillTimer(window, 501));
}

TEST_F(MessagesTest, DueTimersFireInOrderAtTheirOwnTicks) {
  HWND window = MakeRecorder();
  const DWORD start = GetTickCount();
  SetTimer(window, 1, 300, nullptr); // periodic: 300, 600, 900
  SetTimer(window, 2, 500, nullptr); // kills itself when it fires
  Advance(1000);
  // Timer 1 is next due at 1200, after the end. Timer 2 would have come again at 1000 had it not
  // killed itself.
  EXPECT_EQ(seen_.timers, (std::vector<UINT_PTR>{1, 2, 1, 1}));
  // One Advance covers all four, yet each sees the tick at which it was due and not the final
  // 1000.
  EXPECT_EQ(seen_.ticks, (std::vector<DWORD>{start + 300, start + 500, start + 600, start + 900}));
}

TEST_F(MessagesTest, TimersOfADestroyedWindowStop) {
  HWND window = MakeRecorder();
  SetTimer(window, 9, 100, nullptr);
  DestroyWindow(window);
  Advance(1000);
  EXPECT_TRUE(seen_.timers.empty());
}

TEST_F(MessagesTest, SleepMovesTheVirtualClock) {
  const DWORD start = GetTickCount();
  Sleep(100);
  EXPECT_EQ(GetTickCount(), start + 100);
}

TEST_F(MessagesTest, WindowTreeKeepsTheOrderOfMaking) {
  HWND parent = MakeRecorder();
  HWND first = CreateWindowExW(0, u"static", u"a", WS_CHILD, 5, 6, 10, 10, parent, reinterpret_cast<HMENU>(1),
                               nullptr, nullptr);
  HWND second = CreateWindowExW(0, u"STATIC", u"b", WS_CHILD, 0, 0, 10, 10, parent,
                                reinterpret_cast<HMENU>(2), nullptr, nullptr);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetDlgItem(parent, 2), second);
  EXPECT_EQ(GetParent(first), parent);
  WCHAR name[16];
  EXPECT_EQ(GetClassNameW(second, name, 16), 6);
  // Made as "STATIC", but the class answers with its own spelling.
  EXPECT_EQ(std::u16string(name), u"Static");
  EXPECT_EQ(GetClassNameW(second, name, 4), 3); // cut to the buffer
  // SWP_NOSIZE makes the call ignore the two zeros given as the size.
  SetWindowPos(parent, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  POINT point{1, 2};
  ClientToScreen(first, &point);
  // Child and parent positions add up: 1 + 5 + 20 = 26 across and 2 + 6 + 30 = 38 down.
  EXPECT_EQ(point.x, 26);
  EXPECT_EQ(point.y, 38);
  ScreenToClient(first, &point);
  EXPECT_EQ(point.x, 1);
  DestroyWindow(parent);
  // Destroying the parent destroys its children as well.
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
}

TEST_F(MessagesTest, UserDataHoldsAWholePointer) {
  HWND window = MakeRecorder();
  static int object = 0;
  // LONG_PTR is as wide as a pointer; a slot of 32 bits would lose the upper half on a 64-bit
  // build and fail the comparisons.
  const auto pointer = reinterpret_cast<LONG_PTR>(&object);
  SetWindowLongW(window, DWL_USER, pointer);
  SetWindowLongW(window, GWL_USERDATA, pointer);
  EXPECT_EQ(GetWindowLongW(window, DWL_USER), pointer);
  EXPECT_EQ(GetWindowLongW(window, GWL_USERDATA), pointer);
}

TEST_F(MessagesTest, FindWindowByClassAndTitle) {
  HWND window =
      CreateWindowExW(0, u"Recorder", u"Verbalyn", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  // The class name is matched without regard to letter case. A null class, as in the last check,
  // leaves the title alone to decide.
  EXPECT_EQ(FindWindowW(u"recorder", u"Verbalyn"), window);
  EXPECT_EQ(FindWindowW(u"Recorder", u"Other"), nullptr);
  EXPECT_EQ(FindWindowW(nullptr, u"Verbalyn"), window);
}

} // namespace
} // namespace verbalyn::testing
