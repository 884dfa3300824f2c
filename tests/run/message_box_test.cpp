// The program's message boxes: texts from the string table, no caption, the flags with
// foreground and topmost added, the answers, and the bound of a formatted message.
#include "run/message_box.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/device.h"
#include "resources/resource_ids.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn {
namespace {

using testing::Narrow;

// Opens real message boxes on the headless device and lets a scripted operator answer them.
// AnswerNext has to come before the call that shows the box, because that call returns only once
// there is an answer. The handler stores the caption in captions_ and then answers; afterwards the
// test reads text and flags through LastBox. captions_ grows over a whole test, so its final
// comparison covers each box answered this way.
class MessageBoxTest : public testing::DeviceTest {
protected:
  // Answers the next box with `answer`, keeping its caption.
  void AnswerNext(int answer) {
    // Matches on the kind alone, so a box with a wrong text is still answered and the test fails
    // on its text comparison instead.
    Operator().When(
        [](const device::ModalElement& e) { return e.kind == device::ModalElement::Kind::MessageBox; },
        [this, answer](const device::ModalElement& e) {
          // Starts as "?" so that a GetWindowTextW which writes nothing cannot pass for an empty
          // caption.
          WCHAR caption[64] = {u'?'};
          GetWindowTextW(e.window, caption, 64);
          captions_.push_back(caption);
          device::AnswerMessageBox(e, answer);
        });
  }
  // Needs at least one element already seen. It takes the latest of whatever kind, so read it
  // before anything else opens.
  const device::ModalElement& LastBox() { return Operator().Seen().back(); }

  std::vector<std::u16string> captions_;
};

TEST_F(MessageBoxTest, QuestionsAndInformationComeFromTheTableWithoutCaption) {
  OpenApplication(u"");
  AnswerNext(IDNO);
  EXPECT_EQ(ShowMessage(app_, IDS_REACHED_DOCUMENT_END, kQuestionBox), IDNO);
  EXPECT_EQ(Narrow(LastBox().text),
            "Spell Checker reached document end. Do you want to check the beginning of the document?");
  EXPECT_EQ(LastBox().flags, 0x24u | MB_SETFOREGROUND | MB_TOPMOST);

  AnswerNext(IDYES);
  EXPECT_EQ(ShowMessage(app_, IDS_COMPLETED_CHECKING_SELECTION, kQuestionBox), IDYES);

  AnswerNext(IDOK);
  EXPECT_EQ(ShowMessage(app_, IDS_COMPLETED_CHECKING, kInfoBox), IDOK);
  EXPECT_EQ(Narrow(LastBox().text), "Spell Checker completed checking the document.");
  // 0x50000 is MB_SETFOREGROUND (0x10000) and MB_TOPMOST (0x40000) together, the same pair as
  // spelled out above.
  EXPECT_EQ(LastBox().flags, 0x40u | 0x50000u);

  AnswerNext(IDOK);
  EXPECT_EQ(ShowMessage(app_, 9999, kWarningBox), IDOK);
  EXPECT_EQ(LastBox().text, u"") << "a missing string gives an empty text";
  EXPECT_EQ(LastBox().flags, 0x30u | 0x50000u);

  EXPECT_EQ(captions_, std::vector<std::u16string>(4, u""));
}

TEST_F(MessageBoxTest, TextGoesBetweenTheQuotesOfTheFormat) {
  OpenApplication(u"");
  AnswerNext(IDYES);
  EXPECT_EQ(ShowMessageWithText(app_, IDS_CONFIRM_DELETE_WORD, u"colour", kQuestionBox), IDYES);
  EXPECT_EQ(Narrow(LastBox().text), "Delete word \"colour\"; are you sure?");
  EXPECT_EQ(LastBox().flags, 0x24u | 0x50000u);
  EXPECT_EQ(captions_, std::vector<std::u16string>{u""});
}

TEST_F(MessageBoxTest, LongTextIsShortenedToTheBoundAndTheFormatStaysWhole) {
  OpenApplication(u"");
  // The format adds 13 characters before the text and, with the dots, 19 after it. A result of 516
  // to 519 therefore keeps 484 to 487 units of the text. In the second text the surrogate pair
  // sits at 484 and 485, so a cut that counted units alone could split it.
  for (const std::u16string& text :
       {std::u16string(2000, u'w'), std::u16string(484, u'w') + u"\U0001F600" + std::u16string(100, u'w')}) {
    AnswerNext(IDOK);
    ShowMessageWithText(app_, IDS_CONFIRM_DELETE_WORD, text.c_str(), kQuestionBox);
    const std::u16string shown = LastBox().text;
    EXPECT_LE(shown.size(), 519u);
    EXPECT_GE(shown.size(), 516u) << "cut only as far as needed";
    EXPECT_EQ(shown.substr(0, 13), u"Delete word \"");
    EXPECT_EQ(shown.substr(shown.size() - 19), u"...\"; are you sure?");
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] >= 0xD800 && shown[i] < 0xDC00) {
        EXPECT_TRUE(i + 1 < shown.size() && shown[i + 1] >= 0xDC00 && shown[i + 1] < 0xE000)
            << "a pair stays whole";
      }
    }
  }
  // A text that fits goes in whole, without the dots.
  AnswerNext(IDOK);
  ShowMessageWithText(app_, IDS_CANNOT_SAVE_USER_DICTIONARY, u"/short/path.udr", kWarningBox);
  EXPECT_EQ(Narrow(LastBox().text), "Unable to save user dictionary file /short/path.udr.");
}

} // namespace
} // namespace verbalyn
