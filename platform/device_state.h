// The device itself: every window, queue, timer, hook, drawing object and the clipboard of the one
// device a process holds. The API calls in platform/*_api.h are thin layers over this record.
//
// Threads: one mutex guards the whole record. Window procedures, hooks and timer procedures are
// always called with the mutex released, on the thread that owns the window or hook; a call from
// another thread is queued to the owner as a "sent call" and the caller waits, handling the
// calls sent to itself meanwhile, so two threads sending to each other never deadlock.
#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <vector>

#include "platform/clock.h"
#include "platform/types.h"

namespace verbalyn::device {

class Operator;

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

using KeyStates = std::array<BYTE, 256>;

// The private state of a built-in control, owned by its window.
class WindowExtra {
public:
  virtual ~WindowExtra() = default;
};

struct WindowClass {
  std::u16string name;
  WNDPROC procedure = nullptr;
  UINT style = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HBRUSH background = nullptr;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  HWND parent = nullptr;      // child windows only
  HWND owner = nullptr;       // top-level windows only
  std::vector<HWND> children; // z-order, topmost first
  RECT rect{};                // in the parent's client coordinates, or the screen's
  std::u16string text;
  LONG_PTR userData = 0;
  std::map<int, LONG_PTR> dialogSlots;
  HINSTANCE instance = nullptr;
  std::thread::id thread;
  bool invalid = true;
  bool redraw = true;
  bool destroying = false;
  std::unique_ptr<WindowExtra> extra;
};

struct SentCall {
  std::function<LRESULT()> call;
  LRESULT result = 0;
  bool done = false;
  struct ThreadQueue* from = nullptr;
};

struct QueuedMessage {
  MSG msg{};
  std::shared_ptr<KeyStates> keys; // key messages: the key state as of this event
  WCHAR character = 0;             // VK_PACKET key messages: the unit typed
};

struct ThreadQueue {
  std::thread::id thread;
  DWORD threadId = 0;
  std::deque<QueuedMessage> posted;
  std::deque<std::shared_ptr<SentCall>> sent;
  bool quit = false;
  int quitCode = 0;
  std::condition_variable wake;
  std::optional<KeyStates> syncKeys;
  WCHAR lastPacket = 0;
  bool ended = false; // the thread will never pump again (EndThread)
};

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  DWORD due = 0;
  TIMERPROC procedure = nullptr;
  std::thread::id thread;
};

struct Hook {
  HHOOK handle = nullptr;
  HOOKPROC procedure = nullptr;
  std::thread::id thread;
  bool removed = false;
};

struct InputEvent {
  WORD vk = 0;
  WCHAR character = 0; // KEYEVENTF_UNICODE events
  bool up = false;
  bool injected = false;
  DWORD time = 0;
  ULONG_PTR extra = 0;
};

struct GdiObject {
  enum class Kind { Font, Brush, Pen } kind = Kind::Brush;
  LOGFONTW font{};
  COLORREF colour = 0;
  bool hollow = false;
  bool stock = false;
};

struct DeviceContext {
  HWND window = nullptr;
  HGDIOBJ font = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  COLORREF textColour = 0x000000;
  COLORREF bkColour = 0xFFFFFF;
  int bkMode = 2;
  POINT origin{};
  RECT clip{};
};

struct ClipboardState {
  bool open = false;
  std::thread::id thread;
  HWND owner = nullptr;
  std::map<UINT, HANDLE> data;
};

// What a modal element tells the operator when it opens.
struct ModalElement {
  enum class Kind { Menu, MessageBox, Dialog } kind = Kind::Dialog;
  HWND window = nullptr; // the element's own window
  HMENU menu = nullptr;  // menus
  int id = 0;            // dialogs: the template's resource number
  std::u16string text;   // message boxes: the text; dialogs: the caption
  UINT flags = 0;        // message boxes: the MB_ flags
};

class Device {
public:
  struct Options {
    std::unique_ptr<Clock> clock; // null: the host's clock
    std::string dataDirectory;    // empty: $VERBALYN_HOME or ~/.local/share/verbalyn
    std::string modulePath;       // the program's file as GetModuleFileNameW names it; empty: the host's
  };

  explicit Device(Options options);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // The process's device, made on first use with the host's clock when none was installed.
  static Device& Get();
  // Replaces the process's device (tests: a fresh one each); null removes it.
  static void Install(std::unique_ptr<Device> device);
  // Drops every window (and with it every control's state) without sending a message.
  void TearDown();

  Clock& clock() { return *clock_; }
  const std::string& dataDirectory() const { return dataDirectory_; }
  const std::string& modulePath() const { return modulePath_; }

  // Moves a virtual clock forward by `ms`, stopping at every due timer in order and letting the
  // calling thread handle what is due before going on.
  void Advance(DWORD ms);
  // Handles every message waiting for the calling thread (sent, posted, paint, due timers).
  void Pump();

  void SetOperator(std::shared_ptr<Operator> op);
  std::shared_ptr<Operator> GetOperator();
  // Called by every modal loop right after its element is shown.
  void ModalOpened(const ModalElement& element);

  // The framebuffer, row by row, one COLORREF per pixel.
  std::vector<COLORREF> Framebuffer();
  HCURSOR Cursor();

  // --- used by the API layer ---
  std::mutex mutex;
  using Lock = std::unique_lock<std::mutex>;

  Window* FindLocked(HWND handle);
  ThreadQueue& QueueLocked(std::thread::id thread);
  // The calling thread runs, so it pumps again even when it got the id of a thread that ended.
  ThreadQueue& CurrentQueueLocked() {
    ThreadQueue& queue = QueueLocked(std::this_thread::get_id());
    queue.ended = false;
    return queue;
  }
  ThreadQueue* QueueByIdLocked(DWORD threadId);

  // Runs `call` on `thread`, waiting while that thread gets round to it. Answers 0 when the
  // thread never pumps again because the device is going away.
  LRESULT CallOnThread(Lock& lock, std::thread::id thread, std::function<LRESULT()> call);
  // Runs the calls sent to the calling thread; the lock is released around each.
  bool RunSentLocked(Lock& lock, ThreadQueue& queue);
  // The common core of GetMessageW and PeekMessageW: whether the message answered leaves the
  // queue, and whether to wait while none is there or answer false at once.
  enum class MessageRemoval { Keep, Remove };
  enum class WhenEmpty { Return, Wait };
  bool RetrieveMessage(MSG* msg, HWND filter, UINT first, UINT last, MessageRemoval removal,
                       WhenEmpty whenEmpty);
  void WakeAllLocked();

  HWND NewWindowHandleLocked();
  HGDIOBJ NewGdiHandleLocked();
  HHOOK NewHookHandleLocked();
  HDC NewDcHandleLocked();

  std::map<std::u16string, std::shared_ptr<WindowClass>> classes; // by lower-cased name
  std::map<HWND, std::unique_ptr<Window>> windows;
  std::vector<HWND> topLevel; // z-order, topmost first
  std::map<std::thread::id, std::unique_ptr<ThreadQueue>> queues;
  std::vector<Timer> timers;
  UINT_PTR nextTimerId = 0x7F00;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;

  std::deque<InputEvent> input;
  bool processingInput = false;
  KeyStates asyncKeys{};
  std::vector<std::shared_ptr<Hook>> hooks; // newest first

  std::map<HGDIOBJ, GdiObject> gdiObjects;
  std::map<HDC, DeviceContext> dcs;
  // The screen's pixels, made white when first drawn on: a process that never draws (a command
  // that only checks text) keeps none.
  std::vector<COLORREF>& FramebufferLocked();
  HCURSOR cursor = nullptr;

  ClipboardState clipboard;
  bool shuttingDown = false;
  // Whether SetWindowsHookExW is allowed (a device's security settings may refuse hooks).
  bool allowHooks = true;
  // Sees every key event that passed the hooks before it goes to the focus window; answers true
  // when it took the event (the soft-key bar takes its keys this way).
  std::function<bool(const InputEvent& event)> keyInterceptor;

  // Services made on first use and kept for the device's life (registry, files, network, ...).
  std::mutex servicesMutex;
  // Keyed by the service type's name rather than an address: the device is a library of its own,
  // and a type's name is the same in every module of the process that asks for it.
  std::map<std::string_view, std::shared_ptr<void>> services;

private:
  std::unique_ptr<Clock> clock_;
  std::string dataDirectory_;
  std::string modulePath_;
  std::shared_ptr<Operator> operator_;
  std::vector<COLORREF> framebuffer_;
  std::uintptr_t nextWindow_ = 1;
  std::uintptr_t nextGdi_ = 64;
  std::uintptr_t nextHook_ = 1;
  std::uintptr_t nextDc_ = 1;
  DWORD nextThreadId_ = 1;
};

// The device's one `T`, made with the device on first use.
template <class T> T& ServiceOf(Device& device) {
  std::lock_guard guard(device.servicesMutex);
  auto& slot = device.services[typeid(T).name()];
  if (!slot)
    slot = std::make_shared<T>(device);
  return *static_cast<T*>(slot.get());
}

// The data directory of a device made without one: $VERBALYN_HOME, else ~/.local/share/verbalyn.
std::string DefaultDataDirectory();

// Lower-cases ASCII letters only, as class names and list searches compare.
std::u16string Lower(std::u16string_view text);
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
// Case-insensitive order of UTF-16 text (letters A-Z and the Latin-1 capitals folded).
int CompareIgnoreCase(std::u16string_view a, std::u16string_view b);
std::size_t TextLength(LPCWSTR text);
// Copies `text` into `buffer` of `capacity` units with a NUL; answers the units copied.
int CopyText(std::u16string_view text, LPWSTR buffer, int capacity);

// The calling thread is done with the device, as a program's thread is when its entry returns:
// the windows it still owns are destroyed, as the system destroys a finished thread's, and calls
// sent to it from then on answer 0 at once instead of waiting for a pump that never comes.
void EndThread();

// Appends events to the device's input stream and processes the stream unless it is already
// being processed further up the stack (then they follow the event being handled).
void PushInput(std::vector<InputEvent> events);
// Posts a key message to the window the keyboard reaches: the focus window, else the active one.
void DeliverKeyLocked(Device& device, const InputEvent& event);

// The clipboard's text as a control pastes it (up to the NUL or the end of its block); empty when
// there is none or another thread holds the clipboard open.
std::u16string ClipboardText();
// Puts `text` on the clipboard as CF_UNICODETEXT, as a control's copy does; false while another
// thread holds the clipboard open.
bool SetClipboardText(HWND owner, std::u16string_view text);

// Metrics of a font: every character cell has the same width.
struct FontMetrics {
  int height = 12;
  int width = 6;
};
FontMetrics MetricsOf(HFONT font);

// The handle of a stock object: fixed, so that classes can name their brushes before any drawing.
inline HGDIOBJ StockObjectHandle(int object) {
  return reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>((object + 1) << 4));
}

// Adds a built-in class to a device being made (RegisterClassW would reach for the device that is
// installed, which may be another one).
void AddBuiltInClass(Device& device, const char16_t* name, WNDPROC procedure, int stockBrush);
// Registers the built-in control classes; called when a device is made.
void RegisterBuiltInClasses(Device& device);

} // namespace verbalyn::device
