// A SpellRun on a headless device: the region chosen from the caret or the selection, the
// replacement bookkeeping, and the correction loop driven by a person answering its menus and
// questions on edit, rich edit and ink controls.
#include "run/spell_run.h"

#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/device.h"
#include "resources/resource_ids.h"
#include "tests/run/run_fixture.h"

namespace verbalyn {
namespace {

using testing::Narrow;
using Repeat = device::ScriptedOperator::Repeat;

// Drives SpellRun over real controls while scripted menu choices and box answers stand in for the
// person. A test opens a window with some text, may set the caret or selection, queues its answers
// in the order the run will need them, and then calls Check. What counts afterwards is the
// control's text and selection, the menus in menus_ and the box texts. Some tests build a SpellRun
// themselves to look at its region fields, call its bookkeeping directly or reach its engine.
class SpellRunTest : public testing::RunTest {
protected:
  // Runs a check of edit_ as SpellUI_SpellCheck does, without its "completed" message; with
  // Finish::Skip the selection stays where the run left it.
  enum class Finish { Run, Skip };
  // The SpellRun ends with this call, so its cancelled flag is copied to cancelled_ for the test
  // to read. Finish is left out after a cancel, but not after a result of 0.
  int Check(Finish finish = Finish::Run) {
    SpellRun run(settings_, app_);
    const int result = run.Run(edit_);
    cancelled_ = run.cancelled;
    if (finish == Finish::Run && !run.cancelled)
      run.Finish(edit_);
    return result;
  }
  bool cancelled_ = false;
};

TEST_F(SpellRunTest, RegionFromTheCaretsWordOrTheSelectionWidenedToWords) {
  OpenApplication(u"hello wrold again");
  SendMessageW(edit_, EM_SETSEL, 8, 8);
  SpellRun run(settings_, app_);
  ASSERT_TRUE(run.CaptureText(edit_));
  // The caret at 8 is inside 'wrold', which begins at 6. The region runs from there to the end of
  // the 17 characters: 17 - 6 = 11.
  EXPECT_EQ(run.regionStart, 6u);
  EXPECT_EQ(run.selStart, 6u);
  EXPECT_EQ(run.selEnd, 6u);
  EXPECT_EQ(run.regionLength, 11u);
  EXPECT_FALSE(run.selectionMode);

  SendMessageW(edit_, EM_SETSEL, 8, 2); // backwards: put in order
  ASSERT_TRUE(run.CaptureText(edit_));
  // Put in order, the selection is 2 to 8. 2 lies in 'hello' and 8 in 'wrold', so it widens to 0
  // and to 11, the end of 'wrold'.
  EXPECT_EQ(run.regionStart, 0u);
  EXPECT_EQ(run.selStart, 0u);
  EXPECT_EQ(run.selEnd, 11u);
  EXPECT_EQ(run.regionLength, 11u);
  EXPECT_EQ(run.text[11], 0) << "the region's end replaces the blank";
  EXPECT_EQ(std::string(run.text.get()), "hello wrold");
  EXPECT_TRUE(run.selectionMode);
  EXPECT_EQ(run.textLength, 17u);

  SetWindowTextW(edit_, u"");
  EXPECT_FALSE(run.CaptureText(edit_));
  EXPECT_TRUE(Boxes().empty()) << "an empty control is no failure to report";
}

TEST_F(SpellRunTest, MissingMainDictionaryIsReportedAndOnlySpacesEndAtOnce) {
  OpenApplication(u"   ");
  EXPECT_EQ(Check(), 1);
  EXPECT_TRUE(Operator().Seen().empty()) << "nothing to report in blanks";

  StringCchCopyW(settings_.MainDictionaryPath(), kPathCapacity, DataDirectory().File16("none.vld").c_str());
  SetWindowTextW(edit_, u"hello wrold");
  AnswerNext(u"Could not initialize", IDOK);
  // 0 means the run could not start; blank text above gives 1, and so does a cancelled run.
  EXPECT_EQ(Check(), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Could not initialize the standard dictionary \"" + DataDirectory().File("none.vld") +
                            "\". Dictionary doesn't exist or not enough memory.");
  EXPECT_EQ(Operator().Seen()[0].flags, 0x30u | MB_SETFOREGROUND | MB_TOPMOST);
}

TEST_F(SpellRunTest, ReplacementsMoveOnlyTheSelectionBehindThem) {
  struct Case {
    std::uint32_t selStart, selEnd;
    int difference;
    std::uint32_t expectedStart, expectedEnd;
  };
  // The token ends at window position 10 (regionStart 2 + scanned 8).
  const Case cases[] = {
      {0, 20, 1, 0, 21}, {10, 12, 1, 11, 13}, {9, 10, -2, 9, 8}, {0, 4, 0, 0, 4}, {11, 11, 3, 14, 14}};
  // The text does not matter, as Run is not called: the loop sets the fields that
  // AccountReplacement works from by hand.
  OpenApplication(u"x");
  for (const Case& c : cases) {
    SpellRun run(settings_, app_);
    run.regionStart = 2;
    run.scanned = 8;
    run.lengthDelta = 0;
    run.selStart = c.selStart;
    run.selEnd = c.selEnd;
    // A bound moves when it is at or behind the token's end at 10. With {10, 12} and +1 both move,
    // to 11 and 13; with {9, 10} and -2 the start stays at 9 and only the end moves, to 8.
    run.AccountReplacement(c.difference);
    EXPECT_EQ(run.selStart, c.expectedStart);
    EXPECT_EQ(run.selEnd, c.expectedEnd);
    EXPECT_EQ(run.lengthDelta, c.difference);
  }
}

TEST_F(SpellRunTest, SuggestionReplacesTheWordAndTheCaretReturnsToItsWord) {
  OpenApplication(u"hello wrold alot again");
  SendMessageW(edit_, EM_SETSEL, 8, 8);
  ChooseNext("world");
  ChooseNext("a lot");
  // The question comes because the run began at 'wrold' and not at the start of the text.
  AnswerNext(u"reached document end", IDNO);
  EXPECT_EQ(Check(), 1);
  EXPECT_EQ(Text(edit_), u"hello world a lot again");
  ASSERT_EQ(menus_.size(), 2u);
  EXPECT_EQ(menus_[0], (std::vector<std::string>{"[wrold]", "-", "world", "-", "Ignore", "Ignore All",
                                                 "Add to Dictionary", "Cancel"}));
  EXPECT_EQ(Boxes().size(), 1u) << "known replacements need no question, only the end of the text does";
  // The caret went in at 8 and comes back at 6, the start of its word. 'a lot' is one character
  // longer than 'alot' but lies behind that point, so it shifts nothing.
  EXPECT_EQ(Selection(edit_), std::make_pair(6, 6));
}

TEST_F(SpellRunTest, MenuStandsBesideTheWordWithoutCoveringIt) {
  OpenApplication(u"hello\nhello wrold again");
  RECT menuRect{};
  Operator().WhenMenu([&](const device::ModalElement& e) {
    // The rectangle has to be taken here, while the menu is still open.
    menuRect = device::MenuRect(e.window);
    device::DismissMenu();
  });
  EXPECT_EQ(Check(), 1);
  // The line break counts as one position, so 'wrold' starts at 6 + 6 = 12. The message packs
  // client coordinates into one value, which must become screen coordinates before they are
  // compared with the menu's.
  const LRESULT at = SendMessageW(edit_, EM_POSFROMCHAR, 12, 0);
  POINT word{LOWORD(static_cast<DWORD>(at)), HIWORD(static_cast<DWORD>(at))};
  ClientToScreen(edit_, &word);
  EXPECT_TRUE(menuRect.top >= word.y + 20 || menuRect.bottom <= word.y)
      << "the menu covers the line of the word: top " << menuRect.top << ", word at " << word.y;
  EXPECT_GT(menuRect.right, menuRect.left);
}

TEST_F(SpellRunTest, LongerReplacementInsideASelectionMovesItsEnd) {
  OpenApplication(u"see alot hello");
  SendMessageW(edit_, EM_SETSEL, 1, 10);
  ChooseNext("a lot");
  AnswerNext(u"completed checking selection", IDNO);
  EXPECT_EQ(Check(), 1);
  EXPECT_EQ(Text(edit_), u"see a lot hello");
  // 1 to 10 widens to 0 to 14, the whole text, and the extra character of 'a lot' makes the end
  // 15.
  EXPECT_EQ(Selection(edit_), std::make_pair(0, 15)) << "'hello' is part of the selection, one further on";
}

TEST_F(SpellRunTest, FourSuggestionsPutTheCommandsInASecondMenu) {
  OpenApplication(u"zat the zat");
  // Five suggestions are found for 'zat', too many to share a menu with the commands, so "Menu"
  // has to be chosen before "Ignore All" can be reached.
  ChooseNext("Menu");
  ChooseNext("Ignore All");
  EXPECT_EQ(Check(), 1);
  ASSERT_EQ(menus_.size(), 2u) << "the second 'zat' is not reported again";
  EXPECT_EQ(menus_[0], (std::vector<std::string>{"[zat]", "-", "bat", "cat", "hat", "mat", "rat", "-", "Menu",
                                                 "Cancel"}));
  EXPECT_EQ(menus_[1],
            (std::vector<std::string>{"[zat]", "-", "Ignore", "Ignore All", "Add to Dictionary", "Cancel"}));
  EXPECT_EQ(Text(edit_), u"zat the zat");
}

TEST_F(SpellRunTest, NoSuggestionsAddedToTheDictionaryAndSaved) {
  OpenApplication(u"xqzv hello xqzv");
  ChooseNext("Add to Dictionary");
  EXPECT_EQ(Check(), 1);
  // The word occurs twice but is reported once: from the moment it is added, the same run accepts
  // it.
  ASSERT_EQ(menus_.size(), 1u);
  EXPECT_EQ(menus_[0], (std::vector<std::string>{"[xqzv]", "-", "[<No Suggestions>]", "-", "Ignore",
                                                 "Ignore All", "Add to Dictionary", "Cancel"}));
  EXPECT_NE(UserDictionary().find("xqzv"), std::string::npos);
}

TEST_F(SpellRunTest, DismissedMenuIgnoresAndCancelStops) {
  OpenApplication(u"xqzv zat wrold");
  ChooseNext("");
  ChooseNext("Cancel");
  // Dismissing the first menu only skips 'xqzv'. Cancel at 'zat' ends the run before 'wrold' and
  // still returns 1, so only cancelled_ tells the two endings apart.
  EXPECT_EQ(Check(), 1);
  EXPECT_TRUE(cancelled_);
  EXPECT_EQ(menus_.size(), 2u) << "the run stopped at 'zat'";
  EXPECT_EQ(Text(edit_), u"xqzv zat wrold");
}

TEST_F(SpellRunTest, UnknownReplacementAsksAndNoEndsTheRun) {
  // The checker reads '-ish' as the word 'ish', which the dictionary does not hold.
  OpenApplication(u"xish wrold xish");
  ChooseNext("-ish");
  AnswerNext(u"Replace anyway?", IDYES);
  ChooseNext("world");
  ChooseNext("-ish");
  AnswerNext(u"Replace anyway?", IDNO);
  // The first answer lets '-ish' in although it is not found. The second refuses it, which leaves
  // the last 'xish' as it was and ends the run without marking it cancelled.
  EXPECT_EQ(Check(), 1);
  EXPECT_FALSE(cancelled_);
  EXPECT_EQ(Text(edit_), u"-ish world xish");
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>(2, "The word was not found in the dictionary. Replace anyway?")));
}

TEST_F(SpellRunTest, EndOfTextOffersTheBeginning) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    OpenApplication(u"wrold hello zat");
    SendMessageW(edit_, EM_SETSEL, 8, 8);
    // The fixture is shared by both rounds, so the menus of the first must not count in the
    // second.
    menus_.clear();
    ChooseNext("");
    AnswerNext(u"reached document end", answer);
    // With IDNO the run ends after 'zat' and this choice goes unused. IDNO is the last round, so
    // no later menu can meet it.
    ChooseNext("world");
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(Text(edit_), answer == IDYES ? u"world hello zat" : u"wrold hello zat");
    EXPECT_EQ(menus_.size(), answer == IDYES ? 2u : 1u);
    EXPECT_EQ(Boxes().back(),
              "Spell Checker reached document end. Do you want to check the beginning of the document?");
    DestroyWindow(app_);
  }
}

TEST_F(SpellRunTest, SelectionThenTheRestThenTheBeginningWithCheckAll) {
  // Turned on, this takes the run from the selection to the rest and on to the beginning without
  // asking, so the four menu choices below follow that order and no box may appear.
  settings_.checkAll = 1;
  OpenApplication(u"wrold alot zat xqzv");
  SendMessageW(edit_, EM_SETSEL, 7, 9); // inside 'alot'
  ChooseNext("a lot");
  ChooseNext(""); // zat
  ChooseNext(""); // xqzv
  ChooseNext("world");
  EXPECT_EQ(Check(), 1);
  ASSERT_EQ(menus_.size(), 4u);
  EXPECT_EQ(menus_[3][0], "[wrold]");
  EXPECT_EQ(Text(edit_), u"world a lot zat xqzv");
  EXPECT_TRUE(Boxes().empty());
  // 7 to 9 widens to 6 to 10, and 'a lot' moves the end to 11. 'world' is as long as 'wrold', so
  // the later correction in front of the selection changes nothing.
  EXPECT_EQ(Selection(edit_), std::make_pair(6, 11)) << "the widened selection, around 'a lot'";
}

TEST_F(SpellRunTest, SelectionAsksForTheRest) {
  OpenApplication(u"wrold hello zat");
  SendMessageW(edit_, EM_SETSEL, 0, 3);
  ChooseNext("");
  AnswerNext(u"completed checking selection", IDYES);
  ChooseNext("");
  EXPECT_EQ(Check(), 1);
  EXPECT_EQ(menus_.size(), 2u);
  // Only one question: the selection began at 0, so nothing is left at the beginning to ask about.
  EXPECT_EQ(
      Boxes(),
      (std::vector<std::string>{
          "Spell Checker completed checking selection. Do you want to check the rest of the document?"}));
}

TEST_F(SpellRunTest, ReplaceListWordIsCorrectedWithoutAMenu) {
  OpenApplication(u"xqzv teh hello teh");
  // Built here and not through Check, because the menu handler needs run.engine while the run is
  // in progress.
  SpellRun run(settings_, app_);
  // The person's first answer comes while the engine is open: the list gets its pair then.
  Operator().WhenMenu([&](const device::ModalElement& e) {
    SC_SpellAddReplace(run.engine, reinterpret_cast<const unsigned char*>("teh"),
                       reinterpret_cast<const unsigned char*>("the"));
    device::ChooseMenuCommand(e, IDM_IGNORE);
  });
  EXPECT_EQ(run.Run(edit_), 1);
  // Both later 'teh' are corrected from the list, while 'xqzv' stays because its menu was answered
  // with Ignore.
  EXPECT_EQ(Text(edit_), u"xqzv the hello the");
  EXPECT_EQ(Operator().Seen().size(), 1u) << "one menu, no question";
}

TEST_F(SpellRunTest, RichEditLineBreaksCountAsOnePosition) {
  // In the text 'wrold' starts at 7 and 'zat' at 14, but the control counts each \r\n as one
  // position and has them at 6 and 12. Text offsets used unchanged would replace the wrong
  // characters.
  OpenApplication(u"hello\r\nwrold\r\nzat", u"RichEdit20W");
  ChooseNext("world");
  ChooseNext("cat");
  EXPECT_EQ(Check(), 1);
  EXPECT_EQ(Text(edit_), u"hello\r\nworld\r\ncat");
}

TEST_F(SpellRunTest, InkControlShiftedAgainstItsTextIsResynchronised) {
  // 0 is the plain case; the shifts in either direction must end in the same text and the same two
  // menus.
  for (int shift : {0, 3, -2}) {
    SCOPED_TRACE(shift);
    OpenApplication(u"hello wrold see zat", u"RichInk");
    device::SetInkPositionShift(edit_, shift);
    menus_.clear();
    ChooseNext("world");
    ChooseNext("cat");
    // Finish is skipped, so this judges the replacements alone and not a restored selection.
    EXPECT_EQ(Check(Finish::Skip), 1);
    EXPECT_EQ(Text(edit_), u"hello world see cat");
    EXPECT_EQ(menus_.size(), 2u);
    DestroyWindow(app_);
  }
}

} // namespace
} // namespace verbalyn
