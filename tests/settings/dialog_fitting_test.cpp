// The dialogs' shared set-up on the program's own templates: the soft-key bar, controls stretched
// to a 240-pixel screen while check boxes keep their size, and the Back key handed to the focus.
#include "settings/dialog_fitting.h"

#include <map>

#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/window_dump.h"
#include "resources/resource_ids.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn {
namespace {

// What the test dialog does on WM_INITDIALOG, and what it saw.
struct InitLog {
  UINT menuBar = IDR_LANGUAGE_DICTIONARIES_MENU_BAR;
  DialogFit fit = DialogFit::FitControls;
  HWND bar = nullptr;
  std::map<int, RECT> before; // control id -> rectangle in the dialog's client coordinates
  std::vector<RECT> inOrder;  // the same, child by child
  std::vector<WORD> commands;
  std::u16string editAtOk; // the text of the word edit when IDOK came
};
InitLog* g_setup = nullptr;

constexpr UINT kNoSuchMenuBar = 9999;

RECT ClientRectOf(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  POINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
  ScreenToClient(dialog, &a);
  ScreenToClient(dialog, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

INT_PTR CALLBACK InitProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
      g_setup->inOrder.push_back(g_setup->before[GetDlgCtrlID(c)] = ClientRectOf(dialog, c));
    g_setup->bar = InitDialogWithMenuBar(dialog, g_setup->menuBar, g_setup->fit);
    return TRUE;
  case WM_COMMAND:
    if (lParam != 0)
      return TRUE; // a control's notification
    g_setup->commands.push_back(LOWORD(wParam));
    if (LOWORD(wParam) == IDOK) {
      WCHAR text[64] = {};
      GetDlgItemTextW(dialog, IDC_WORD_EDIT, text, 64);
      g_setup->editAtOk = text;
    }
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDM_SPELLING_OPTIONS_CANCEL)
      EndDialog(dialog, LOWORD(wParam) == IDOK ? IDOK : IDCANCEL);
    return TRUE;
  case WM_HOTKEY:
    PassBackKeyToFocus(message, wParam, lParam);
    return FALSE;
  default:
    return FALSE;
  }
}

class DialogFittingTest : public testing::DeviceTest {
protected:
  void SetUp() override {
    g_setup = &setup_;
    OpenApplication(u"");
  }
  void TearDown() override { g_setup = nullptr; }
  // Runs template `id`; `inside` sees the open dialog, then the dialog is cancelled.
  void Run(WORD id, std::function<void(HWND)> inside) {
    Operator().WhenDialog(id, [&](const device::ModalElement& e) {
      inside(e.window);
      SendMessageW(e.window, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(RunProgramDialog(id, app_, InitProcedure, 0), IDCANCEL);
  }
  InitLog setup_;
};

TEST_F(DialogFittingTest, TextListAndEditControlsReachTheRightEdgeLessTheirLeftMarginAndOnePixel) {
  Run(IDD_LANGUAGE_DICTIONARIES, [&](HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 240);
    for (int id : {IDC_MAIN_DICTIONARY_LABEL, IDC_LANGUAGE_NAME, IDC_MAIN_DICTIONARY_PATH,
                   IDC_USER_DICTIONARY_LABEL, IDC_USER_DICTIONARY_PATH}) {
      const RECT before = setup_.before[id];
      const RECT after = ClientRectOf(dialog, GetDlgItem(dialog, id));
      EXPECT_EQ(after.left, before.left) << id;
      EXPECT_EQ(after.top, before.top) << id;
      EXPECT_EQ(after.bottom, before.bottom) << id;
      EXPECT_EQ(after.right, 240 - before.left - 1) << id;
    }
    // Whatever its width in the template: at left 5 an edit becomes 229 wide, at left 0 239.
    HWND edit = GetDlgItem(dialog, IDC_MAIN_DICTIONARY_PATH);
    for (auto [left, width] : {std::pair{5, 229}, std::pair{0, 239}}) {
      SetWindowPos(edit, nullptr, left, 30, 50, 20, SWP_NOZORDER | SWP_NOACTIVATE);
      FitDialogControls(dialog);
      const RECT after = ClientRectOf(dialog, edit);
      EXPECT_EQ(after.left, left);
      EXPECT_EQ(after.right - after.left, width);
      EXPECT_EQ(after.bottom - after.top, 20);
    }
  });
  EXPECT_NE(setup_.bar, nullptr);
}

TEST_F(DialogFittingTest, CheckBoxesKeepTheirWidthAndTheSpinnerStaysWithItsList) {
  setup_.menuBar = IDR_SPELLING_OPTIONS_MENU_BAR;
  Run(IDD_SPELLING_OPTIONS, [&](HWND dialog) {
    for (int id = IDC_IGNORE_UPPERCASE; id <= IDC_BEST_SUGGESTIONS_FIRST; ++id) {
      const RECT before = setup_.before[id];
      const RECT after = ClientRectOf(dialog, GetDlgItem(dialog, id));
      EXPECT_EQ(after.right - after.left, before.right - before.left) << id;
    }
    const RECT list = ClientRectOf(dialog, GetDlgItem(dialog, IDC_LANGUAGE_LIST));
    EXPECT_EQ(list.right, 240 - list.left - 1);
    EXPECT_EQ(reinterpret_cast<HWND>(SendDlgItemMessageW(dialog, IDC_LANGUAGE_SPINNER, UDM_GETBUDDY, 0, 0)),
              GetDlgItem(dialog, IDC_LANGUAGE_LIST));
  });
  // The user dictionary's list stands at the left edge.
  Run(IDD_USER_DICTIONARY, [&](HWND dialog) {
    const RECT list = ClientRectOf(dialog, GetDlgItem(dialog, IDC_WORD_LIST));
    EXPECT_EQ(list.left, 0);
    EXPECT_EQ(list.right, 239);
  });
}

TEST_F(DialogFittingTest, NothingMovesWithoutFittingOrWithoutABar) {
  struct Case {
    WORD dialog;
    UINT menuBar;
    DialogFit fit;
    bool barMade;
  };
  for (const Case c : {Case{IDD_ABOUT, IDR_ABOUT_MENU_BAR, DialogFit::Keep, true},
                       Case{IDD_LANGUAGE_DICTIONARIES, kNoSuchMenuBar, DialogFit::FitControls, false}}) {
    setup_ = InitLog{};
    setup_.menuBar = c.menuBar;
    setup_.fit = c.fit;
    Run(c.dialog, [&](HWND dialog) {
      std::size_t i = 0;
      for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        EXPECT_EQ(ClientRectOf(dialog, child).right, setup_.inOrder.at(i++).right) << c.dialog;
    });
    EXPECT_EQ(setup_.bar != nullptr, c.barMade) << c.dialog;
  }
}

TEST_F(DialogFittingTest, SoftKeysDeliverTheirCommandsAndBackGoesToTheFocusedEdit) {
  setup_.menuBar = IDR_ADD_WORD_MENU_BAR;
  Operator().WhenDialog(IDD_ADD_WORD, [&](const device::ModalElement&) {
    device::TypeText(u"word");
    device::PressKey(VK_TBACK); // without the convention Back would leave the dialog
    device::PressKey(VK_TSOFT1);
  });
  EXPECT_EQ(RunProgramDialog(IDD_ADD_WORD, app_, InitProcedure, 0), IDOK);
  EXPECT_EQ(setup_.editAtOk, u"wor");
  EXPECT_EQ(setup_.commands, std::vector<WORD>{IDOK});
  // The options bar: the left soft key is IDM_DONE, the right one opens its menu's popup.
  setup_ = InitLog{};
  setup_.menuBar = IDR_SPELLING_OPTIONS_MENU_BAR;
  Operator().WhenDialog(IDD_SPELLING_OPTIONS, [](const device::ModalElement&) {
    device::PressKey(VK_TSOFT1);
    device::PressKey(VK_TSOFT2);
  });
  Operator().WhenMenu([&](const device::ModalElement& e) {
    EXPECT_EQ(GetMenuItemCount(e.menu), 3);
    EXPECT_TRUE(device::ChooseMenuCommand(e, IDM_SPELLING_OPTIONS_CANCEL));
  });
  EXPECT_EQ(RunProgramDialog(IDD_SPELLING_OPTIONS, app_, InitProcedure, 0), IDCANCEL);
  EXPECT_EQ(setup_.commands, (std::vector<WORD>{IDM_DONE, IDM_SPELLING_OPTIONS_CANCEL}));
}

} // namespace
} // namespace verbalyn
