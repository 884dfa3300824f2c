// The user dictionary editor through the keypad: the file's lines in the list, words added and
// deleted, and what "Done" and "Cancel" leave in the file.
#include "settings/user_dictionary_editor.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/device.h"
#include "resources/resource_ids.h"
#include "tests/settings/dialog_script.h"

namespace verbalyn {
namespace {

using Lines = std::vector<std::u16string>;

class UserDictionaryEditorTest : public testing::DialogScriptTest {
protected:
  void SetUp() override { OpenApplication(u""); }

  // Opens the editor on user.udr of the test's directory with `steps`; answers what it answered.
  bool Edit(std::vector<Step> steps) {
    Script(IDD_USER_DICTIONARY, std::move(steps));
    return ShowUserDictionaryEditor(path_.c_str(), app_);
  }
  // "Menu", "Add Word", then `text` typed into the word dialog and its "Done".
  Step AddWord(std::u16string text) {
    Script(IDD_ADD_WORD, {Type(std::move(text)), Press(VK_TSOFT1)});
    return Choose(IDM_ADD_WORD);
  }
  // The same, left with the word dialog's "Cancel".
  Step CancelledAddWord(std::u16string text) {
    Script(IDD_ADD_WORD, {Type(std::move(text)), Press(VK_TSOFT2)});
    return Choose(IDM_ADD_WORD);
  }
  Step Expect(Lines items) {
    return [items = std::move(items)](HWND dialog) {
      EXPECT_EQ(DialogScriptTest::Items(dialog, IDC_WORD_LIST), items);
    };
  }
  bool FileExists() const { return std::filesystem::exists(DataDirectory().File("user.udr")); }
  std::string File() const { return DataDirectory().Read("user.udr"); }

  const std::u16string path_ = DataDirectory().File16("user.udr");
};

TEST_F(UserDictionaryEditorTest, LinesBecomeItemsAndDoneWritesThemInListOrder) {
  // An empty line, a line with a blank, a duplicate in another case, and a last line without LF.
  DataDirectory().Write("user.udr", std::string("apple\r\nBanana\r\nNew York\n\nApple\ncherry"));
  EXPECT_TRUE(Edit({Expect({u"", u"apple", u"Banana", u"cherry", u"New York"}), AddWord(u"  word "),
                    [](HWND dialog) {
                      HWND list = GetDlgItem(dialog, IDC_WORD_LIST);
                      EXPECT_EQ(ItemText(list, static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0))),
                                u"word");
                      EXPECT_EQ(GetFocus(), list);
                    },
                    AddWord(u"\u0163\u00e9"), // outside ISO 8859-1: its low byte is written
                    Press(VK_TSOFT1)}));
  EXPECT_EQ(File(), "apple\r\nBanana\r\ncherry\r\nNew York\r\nword\r\nc\xe9\r\n");
}

TEST_F(UserDictionaryEditorTest, LongLinesKeepTheirFirst259CharactersAndBackDeletesWhileTyping) {
  DataDirectory().Write("user.udr", std::string(300, 'a') + "\n");
  Script(IDD_ADD_WORD, {Type(u"cats"), Press(VK_TBACK), Press(VK_TSOFT1)});
  EXPECT_TRUE(Edit({Expect({std::u16string(259, u'a')}), Choose(IDM_ADD_WORD), Press(VK_TSOFT1)}));
  EXPECT_EQ(File(), std::string(259, 'a') + "\r\n" + "cat\r\n");
}

TEST_F(UserDictionaryEditorTest, BlankEmptyAndListedWordsAreRefusedSilently) {
  const std::string content = "apple\r\nbanana";
  DataDirectory().Write("user.udr", content);
  EXPECT_TRUE(Edit({AddWord(u"two words"), AddWord(u"   "), AddWord(u"APPLE"), AddWord(u""),
                    CancelledAddWord(u"x"), Expect({u"apple", u"banana"}), Press(VK_TSOFT1)}));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(File(), content); // nothing changed, so nothing was written
}

TEST_F(UserDictionaryEditorTest, CancelLeavesTheFileAndDoneWithoutChangesCreatesNone) {
  DataDirectory().Write("user.udr", std::string("kept\r\n"));
  EXPECT_FALSE(Edit({AddWord(u"added"), Expect({u"added", u"kept"}), Choose(IDCANCEL)}));
  EXPECT_EQ(File(), "kept\r\n");

  std::filesystem::remove(DataDirectory().File("user.udr"));
  EXPECT_TRUE(Edit({Expect({}), Press(VK_TSOFT1)}));
  EXPECT_FALSE(FileExists());
}

TEST_F(UserDictionaryEditorTest, DeleteAsksFirstAndDeletingTheOnlyItemWritesAnEmptyFile) {
  DataDirectory().Write("user.udr", std::string("solo\r\n"));
  Answer(u"Delete word \"solo\"; are you sure?", IDNO);
  Answer(u"Delete word \"solo\"; are you sure?", IDYES);
  EXPECT_TRUE(Edit({Choose(IDM_DELETE_WORD), // nothing selected: no question
                    Press(VK_DOWN), Choose(IDM_DELETE_WORD), Expect({u"solo"}), Choose(IDM_DELETE_WORD),
                    Expect({}), Press(VK_TSOFT1)}));
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_TRUE(FileExists());
  EXPECT_EQ(File(), "");
}

TEST_F(UserDictionaryEditorTest, AFailedSaveKeepsTheOldFileAndTheDialogOpen) {
  DataDirectory().Write("user.udr", std::string("old\r\nwords"));
  // The new file cannot be made where it would go.
  std::filesystem::create_directory(DataDirectory().File("user.udr.new"));
  Answer(u"Unable to save user dictionary file", IDOK);
  EXPECT_FALSE(
      Edit({AddWord(u"new"), Press(VK_TSOFT1), Expect({u"new", u"old", u"words"}), Choose(IDCANCEL)}));
  EXPECT_EQ(Boxes(), Lines{u"Unable to save user dictionary file " + path_ + u"."});
  EXPECT_EQ(File(), "old\r\nwords");

  // Once the way is clear, "Done" can be tried again.
  std::filesystem::remove(DataDirectory().File("user.udr.new"));
  Answer(u"Unable to save user dictionary file", IDOK);
  std::filesystem::create_directory(DataDirectory().File("user.udr.new"));
  EXPECT_TRUE(Edit({AddWord(u"new"), Press(VK_TSOFT1),
                    [this](HWND) { std::filesystem::remove(DataDirectory().File("user.udr.new")); },
                    Press(VK_TSOFT1)}));
  EXPECT_EQ(File(), "new\r\nold\r\nwords\r\n");
  EXPECT_FALSE(std::filesystem::exists(DataDirectory().File("user.udr.new")));
}

TEST_F(UserDictionaryEditorTest, AFileHeldByASpellCheckIsNotReplaced) {
  DataDirectory().Write("user.udr", std::string("old\r\n"));
  Answer(u"Unable to save user dictionary file", IDOK);
  HANDLE held = INVALID_HANDLE_VALUE;
  EXPECT_FALSE(Edit({AddWord(u"new"),
                     [&](HWND) {
                       held = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
                       EXPECT_NE(held, INVALID_HANDLE_VALUE);
                     },
                     Press(VK_TSOFT1), [&](HWND) { CloseHandle(held); }, Choose(IDCANCEL)}));
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(File(), "old\r\n");
}

} // namespace
} // namespace verbalyn
