// The dialog script: a repeating timer on each scripted dialog takes the next step whenever the
// thread is idle and the dialog is in front (not behind a dialog it opened). Timers come only when
// nothing else waits, and the virtual clock is moved on by the timer's one millisecond each time,
// so that it stays due.
#include "tests/settings/dialog_script.h"

#include <map>

#include "platform/device.h"
#include "platform/modal_loop.h"

namespace verbalyn::testing {

namespace {

// Feeds queued steps to open dialogs from a timer callback. Script registers an operator rule
// that, when the dialog opens, stores the steps under its window handle and starts the timer;
// TakeNextStep then removes and runs one step per tick. The queues are global because the callback
// is given a window handle and no fixture. The fixture empties them before a test and, when it
// ends, reports the steps that did not run.
constexpr UINT_PTR kStepTimer = 0x5C01;

std::map<HWND, std::deque<DialogScriptTest::Step>> g_scripts;

void KeepDue() { device::Device::Get().clock().Sleep(1); }

void CALLBACK TakeNextStep(HWND dialog, UINT, UINT_PTR, DWORD) {
  KeepDue();
  // While a nested dialog or message box is in front the queue stays untouched, and the repeating
  // timer simply asks again later.
  if (GetForegroundWindow() != dialog || !IsWindowEnabled(dialog) || !IsWindowVisible(dialog))
    return;
  auto it = g_scripts.find(dialog);
  if (it == g_scripts.end()) {
    KillTimer(dialog, kStepTimer);
    return;
  }
  // Reaching this with no steps left means the last one did not close the dialog. IDCANCEL is
  // posted so that the modal call can return and the test can end.
  if (it->second.empty()) {
    KillTimer(dialog, kStepTimer);
    g_scripts.erase(it);
    ADD_FAILURE() << "a dialog is still open after its script";
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  // The step leaves the queue before it runs, because it may pump messages and so bring the timer
  // back in here; it would otherwise be taken twice.
  auto step = std::move(it->second.front());
  it->second.pop_front();
  step(dialog);
}

} // namespace

DialogScriptTest::DialogScriptTest() { g_scripts.clear(); }
DialogScriptTest::~DialogScriptTest() {
  // A dialog closed by its last step leaves an empty queue behind, which passes.
  for (const auto& [dialog, steps] : g_scripts)
    EXPECT_TRUE(steps.empty()) << "a dialog closed with " << steps.size() << " steps left";
  g_scripts.clear();
}

void DialogScriptTest::Script(int templateId, std::vector<Step> steps) {
  Operator().WhenDialog(templateId, [steps = std::move(steps)](const device::ModalElement& e) {
    // Assignment replaces a queue left by a closed dialog whose handle value has been reused.
    g_scripts[e.window] = std::deque<Step>(steps.begin(), steps.end());
    SetTimer(e.window, kStepTimer, 0, TakeNextStep);
    KeepDue();
  });
}

DialogScriptTest::Step DialogScriptTest::Choose(UINT command) {
  return [command](HWND) {
    // A static step has no fixture to ask, so the operator is fetched from the device when the
    // step runs. The menu rule must be registered before the soft key opens the menu.
    auto* op = dynamic_cast<device::ScriptedOperator*>(device::Device::Get().GetOperator().get());
    op->WhenMenu([command](const device::ModalElement& e) {
      if (!device::ChooseMenuCommand(e, command)) {
        ADD_FAILURE() << "no menu item " << command;
        device::DismissMenu();
      }
    });
    device::PressKey(VK_TSOFT2);
  };
}

DialogScriptTest::Step DialogScriptTest::Press(BYTE vk) {
  return [vk](HWND) { device::PressKey(vk); };
}

DialogScriptTest::Step DialogScriptTest::PumpUntil(std::function<bool(HWND)> done) {
  return [done = std::move(done)](HWND dialog) {
    // Without its step timer the loop below blocks on the queue whenever nothing is due.
    KillTimer(dialog, kStepTimer);
    // The wait also ends when the dialog is destroyed, and the timer is then not started again.
    device::RunModalLoop([&] { return !IsWindow(dialog) || done(dialog); },
                         [&](MSG& msg) { return IsDialogMessageW(dialog, &msg) != 0; });
    if (IsWindow(dialog)) {
      SetTimer(dialog, kStepTimer, 0, TakeNextStep);
      KeepDue();
    }
  };
}

DialogScriptTest::Step DialogScriptTest::Type(std::u16string text) {
  return [text = std::move(text)](HWND) { device::TypeText(text); };
}

void DialogScriptTest::Answer(std::u16string text, int answer) {
  Operator().WhenMessageBox(std::move(text),
                            [answer](const device::ModalElement& e) { device::AnswerMessageBox(e, answer); });
}

std::u16string DialogScriptTest::ItemText(HWND list, int index) {
  // A bad index gives LB_ERR, which is negative; that includes the -1 LB_GETCURSEL returns when
  // nothing is selected.
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0)
    return u"<none>";
  // LB_GETTEXT writes a terminator as well, so the buffer has one extra character that is cut off
  // afterwards.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::vector<std::u16string> DialogScriptTest::Items(HWND dialog, int id) {
  HWND list = GetDlgItem(dialog, id);
  std::vector<std::u16string> items;
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    items.push_back(ItemText(list, i));
  return items;
}

std::vector<std::u16string> DialogScriptTest::Boxes() {
  std::vector<std::u16string> boxes;
  for (const auto& e : Operator().Seen())
    if (e.kind == device::ModalElement::Kind::MessageBox)
      boxes.push_back(e.text);
  return boxes;
}

} // namespace verbalyn::testing
