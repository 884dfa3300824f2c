// The exported SpellUI_ calls over the process's settings: how SpellUI_SpellCheck and
// SpellUI_SpellCheckEx differ on empty, clean and cancelled checks, and the language and
// clipboard calls.
#include "run/spell_ui.h"

#include <gtest/gtest.h>

#include "platform/device.h"
#include "resources/resource_ids.h"
#include "settings/process_settings.h"
#include "tests/run/run_fixture.h"

namespace verbalyn {
namespace {

using testing::Narrow;

// Calls the exported spell-check functions on an edit window of a test application, and the
// language, clipboard and options functions next to them. Tests arrange and inspect the shared
// state through ProcessSettings(), while the checks take just the edit, its application window
// and, in the extended form, flags. Operator rules are registered before the call that opens a
// dialog, menu or message box, because that call does not return until the modal element has been
// answered. The selection recorded while the "completed" message is open shows how far the check
// had got by then.
class SpellUITest : public testing::RunTest {
protected:
  SpellUITest() {
    UseDictionaries(ProcessSettings());
    ProcessSettings().checkAll = 0;
  }
  // Where the edit's selection stood when the "completed" message opened, if it did.
  void WatchCompleted() {
    // The rule runs while the check is still waiting inside its message box, so the selection read
    // here is that of this moment. It must also answer the box, or the check would not return.
    Operator().WhenMessageBox(u"completed checking the document", [this](const device::ModalElement& e) {
      selectionAtCompleted_ = Selection(edit_);
      device::AnswerMessageBox(e, IDOK);
    });
  }
  // Only display names are filled in. The count and the current index are fields apart from the
  // vector, so they are set together with it; `current` is stored without a range check.
  void SetCatalogue(std::vector<std::u16string> names, int current) {
    SpellSettings& settings = ProcessSettings();
    settings.languages.clear();
    for (const auto& name : names) {
      auto entry = std::make_unique<LanguageEntry>();
      StringCchCopyW(entry->displayName, kLanguageNameCapacity, name.c_str());
      settings.languages.push_back(std::move(entry));
    }
    settings.languageCount = static_cast<int>(names.size());
    settings.currentIndex = current;
  }
  // (-1, -1) means the message has not opened, since a real selection has no negative ends.
  std::pair<int, int> selectionAtCompleted_{-1, -1};
};

TEST_F(SpellUITest, CheckAndCheckExDifferOnEmptyCleanAndCancelledRuns) {
  struct Case {
    const char* name;
    std::u16string text;
    bool extended;
    DWORD flags;
    bool cancel;
    BOOL result;
    bool completedShown;
  };
  // On an empty control the plain call reports completion and returns TRUE, while the Ex call
  // returns FALSE without a message. Cancelling gives TRUE from the plain call and FALSE from Ex.
  // Flag 1 drops the message for correct text but leaves the result TRUE.
  const Case cases[] = {
      {"Ex, flag 1, clean text", u"hello world", true, 1, false, TRUE, false},
      {"Ex, flag 0, clean text", u"hello world", true, 0, false, TRUE, true},
      {"Ex, cancelled", u"hello wrold", true, 0, true, FALSE, false},
      {"plain, cancelled", u"hello wrold", false, 0, true, TRUE, false},
      {"plain, empty control", u"", false, 0, false, TRUE, true},
      {"Ex, empty control", u"", true, 0, false, FALSE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenApplication(c.text);
    // The operator's record runs on from case to case, so the loop below starts at the first
    // element this case added.
    const std::size_t seenBefore = Operator().Seen().size();
    if (c.cancel)
      ChooseNext("Cancel");
    WatchCompleted();
    // Without this reset the cancelled case would inherit the selection recorded by the case
    // before it, which does show the message.
    selectionAtCompleted_ = {-1, -1};
    const BOOL result =
        c.extended ? SpellUI_SpellCheckEx(edit_, app_, c.flags) : SpellUI_SpellCheck(edit_, app_);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(selectionAtCompleted_ != std::make_pair(-1, -1), c.completedShown);
    const auto& seen = Operator().Seen();
    for (std::size_t i = seenBefore; i < seen.size(); ++i)
      if (seen[i].kind == device::ModalElement::Kind::MessageBox) {
        EXPECT_EQ(Narrow(seen[i].text), "Spell Checker completed checking the document.");
        EXPECT_EQ(seen[i].flags, 0x40u | MB_SETFOREGROUND | MB_TOPMOST);
      }
    // "wrold" starts after the six characters of "hello " and is five long, hence 6 to 11.
    if (c.cancel) {
      EXPECT_EQ(Selection(edit_), std::make_pair(6, 11)) << "no Finish: the word stays selected";
    }
    DestroyWindow(app_);
  }
}

TEST_F(SpellUITest, CompletedMessageComesBeforeFinishInTheCheckAndAfterItInTheCheckEx) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    OpenApplication(u"hello wrold again");
    // Starting at 3 makes the final (0, 0) proof of a move, because an untouched caret would still
    // read (3, 3).
    SendMessageW(edit_, EM_SETSEL, 3, 3);
    ChooseNext("world");
    WatchCompleted();
    EXPECT_TRUE(extended ? SpellUI_SpellCheckEx(edit_, app_, 0) : SpellUI_SpellCheck(edit_, app_));
    EXPECT_EQ(Text(edit_), u"hello world again");
    // Before Finish the caret stands behind the pasted word.
    EXPECT_EQ(selectionAtCompleted_, extended ? std::make_pair(0, 0) : std::make_pair(11, 11));
    EXPECT_EQ(Selection(edit_), std::make_pair(0, 0));
    DestroyWindow(app_);
  }
}

// Text is added behind what the buffer already holds, so the caller must pass a terminated string
// with room to spare. The buffer is not reset between the two calls: the empty catalogue has to
// leave the first result as it was.
TEST_F(SpellUITest, AppendLanguagesKeepsTheBuffersTextAndMarksTheCurrentOne) {
  WCHAR buffer[200] = u"<select>";
  SetCatalogue({u"English", u"French"}, 0);
  SpellUI_AppendLanguages(buffer);
  EXPECT_EQ(std::u16string(buffer), u"<select><option selected>English</option><option>French</option>");

  SetCatalogue({}, 0);
  SpellUI_AppendLanguages(buffer);
  EXPECT_EQ(std::u16string(buffer), u"<select><option selected>English</option><option>French</option>");
}

TEST_F(SpellUITest, SettingsCalls) {
  EXPECT_EQ(SpellUI_IsUsingClipboard(), 0);
  // The value comes back as it was given, 7 and not 1, whereas SpellUI_ShowMainDialog below turns
  // a stored 5 into 1.
  SpellUI_UseClipboard(7);
  EXPECT_EQ(SpellUI_IsUsingClipboard(), 7);
  // The settings belong to the process, so the flag is put back to the 0 found at the start.
  SpellUI_UseClipboard(0);

  WCHAR path[kPathCapacity] = {};
  SpellUI_GetUserDictName(path);
  EXPECT_EQ(std::u16string(path), DataDirectory().File16("user.udr"));

  ProcessSettings().showMainDlg = 0;
  EXPECT_EQ(SpellUI_ShowMainDialog(), 0);
  ProcessSettings().showMainDlg = 5;
  EXPECT_EQ(SpellUI_ShowMainDialog(), 1);

  // Load() is called a second time for the expected value, so this compares two loads and does not
  // require either to succeed.
  EXPECT_EQ(SpellUI_LoadConfig(), ProcessSettings().Load() ? 1 : 0);
  EXPECT_FALSE(SpellUI_SelectLanguage(u"Klingon"));
}

TEST_F(SpellUITest, OptionsDialogAnswersTrueWhetherConfirmedOrCancelled) {
  OpenApplication(u"");
  // "Cancel" from the right soft key's menu, then the left soft key's "Done".
  Operator().WhenDialog(IDD_SPELLING_OPTIONS,
                        [](const device::ModalElement&) { device::PressKey(VK_TSOFT2); });
  Operator().WhenMenu([](const device::ModalElement& e) {
    EXPECT_TRUE(device::ChooseMenuCommand(e, IDM_SPELLING_OPTIONS_CANCEL));
  });
  EXPECT_TRUE(SpellUI_OptionsDialog(app_));
  Operator().WhenDialog(IDD_SPELLING_OPTIONS,
                        [](const device::ModalElement&) { device::PressKey(VK_TSOFT1); });
  EXPECT_TRUE(SpellUI_OptionsDialog(app_));
  // TRUE is the answer both times, so the count is what shows that the dialog really opened twice.
  int opened = 0;
  for (const auto& e : Operator().Seen())
    opened += e.kind == device::ModalElement::Kind::Dialog && e.id == IDD_SPELLING_OPTIONS ? 1 : 0;
  EXPECT_EQ(opened, 2);
}

} // namespace
} // namespace verbalyn
