// The spelling options and language dictionaries dialogs through the keypad: the check boxes,
// which language the list selects and which one ends up current, and the checks of the paths.
#include "settings/options_dialogs.h"

#include <gtest/gtest.h>

#include "platform/device.h"
#include "resources/resource_ids.h"
#include "settings/registry_values.h"
#include "tests/settings/dialog_script.h"
#include "tests/support/dictionary_image.h"

namespace verbalyn {
namespace {

// Opens the two settings dialogs modally and works them with scripted key presses, then checks the
// settings object, the registry and the dialogs and messages the operator saw. A test fills the
// catalogue, queues a script for each dialog it expects, nested ones included, and then makes the
// call, which returns after the script has closed the dialog. Expectations about an open dialog
// are steps themselves, so they run between the key presses around them. Most tests share
// settings_; the one about saving builds its own object, because it needs the registry value in
// place first.
class OptionsDialogsTest : public testing::DialogScriptTest {
protected:
  void SetUp() override {
    OpenApplication(u"");
    // The dictionaries dialog checks the main path against the file it names, so one file holds a
    // real dictionary image and the other plain text.
    const testing::Bytes dictionary = testing::WorkedExample();
    DataDirectory().Write("main.vld", dictionary);
    DataDirectory().Write("text.vld", std::string("not a dictionary\n"));
  }
  // The catalogue holds `names`, each with its own two paths; `current` is the current language.
  void SetCatalogue(std::vector<std::u16string> names, const char16_t* current) {
    settings_.languages.clear();
    for (const auto& name : names) {
      auto entry = std::make_unique<LanguageEntry>();
      StringCchCopyW(entry->displayName, kLanguageNameCapacity, name.c_str());
      StringCchCopyW(entry->keyName, kLanguageNameCapacity, name.c_str());
      StringCchCopyW(entry->mainDictionaryPath, kPathCapacity, (u"/dict/" + name + u".vld").c_str());
      StringCchCopyW(entry->userDictionaryPath, kPathCapacity, (u"/dict/" + name + u".udr").c_str());
      settings_.languages.push_back(std::move(entry));
    }
    // The count, the current name and the current index are separate fields and have to agree with
    // the vector.
    settings_.languageCount = static_cast<int>(names.size());
    StringCchCopyW(settings_.currentLanguage, kLanguageNameCapacity, current);
    // The index stays 0 when no entry equals `current`, ignoring case. For example "english"
    // against "English UK" and "Dutch" finds no equal name and leaves 0.
    settings_.currentIndex = 0;
    for (int i = 0; i < settings_.languageCount; ++i)
      if (_wcsicmp(settings_.LanguageName(i), current) == 0)
        settings_.currentIndex = i;
  }
  // The focused edit's text replaced as a person would: Shift+End, Back, then the new text.
  static Step Replace(std::u16string text) {
    return [text = std::move(text)](HWND) {
      // Shift+End selects from the selection's anchor to the end, so the step relies on the
      // focused edit being anchored at 0; text before the anchor would survive. Shift is released
      // before Back and the typing so that it does not alter those keys.
      device::HoldKey(VK_SHIFT);
      device::PressKey(VK_END);
      device::ReleaseKey(VK_SHIFT);
      device::PressKey(VK_TBACK);
      device::TypeText(text);
    };
  }
  static Step ExpectText(int id, std::u16string text) {
    // The control is read when the step runs, after the keys before it have taken effect, and not
    // when the script is built.
    return [id, text = std::move(text)](HWND dialog) {
      WCHAR buffer[kPathCapacity] = {};
      GetDlgItemTextW(dialog, id, buffer, kPathCapacity);
      EXPECT_EQ(std::u16string(buffer), text) << id;
    };
  }
  static Step ExpectSelected(std::u16string text) {
    return [text = std::move(text)](HWND dialog) {
      HWND list = GetDlgItem(dialog, IDC_LANGUAGE_LIST);
      EXPECT_EQ(ItemText(list, static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0))), text);
    };
  }
  // Counts from the start of the test, across all the dialogs it has run.
  int Opened(int id) {
    int count = 0;
    for (const auto& e : Operator().Seen())
      count += e.kind == device::ModalElement::Kind::Dialog && e.id == id ? 1 : 0;
    return count;
  }
  std::u16string RegistryLanguage() {
    HKEY key = nullptr;
    // The zeroed buffer makes a missing key or value read as an empty string.
    WCHAR value[kLanguageNameCapacity] = {};
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kLanguagesKeyPath, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      // The registry takes the size in bytes, not in characters.
      DWORD size = sizeof value;
      RegQueryValueExW(key, u"Language", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
      RegCloseKey(key);
    }
    return value;
  }

  static void SetRegistryValue(const char16_t* name, DWORD value) {
    HKEY key = OpenOrCreateKey(HKEY_CURRENT_USER, kSettingsKeyPath);
    ASSERT_NE(key, nullptr);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  static DWORD RegistryValue(const char16_t* name) {
    HKEY key = nullptr;
    // 0xFFFFFFFF remains when the key or value is missing, so that cannot pass for a stored 0 or
    // 1.
    DWORD value = 0xFFFFFFFF, size = sizeof value;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
      RegCloseKey(key);
    }
    return value;
  }

  SpellSettings settings_{u"/opt/verbalyn/bin/verbalyn"};
  // Full paths of the files SetUp writes, in the form the tests type into the dialog.
  const std::u16string main_ = DataDirectory().File16("main.vld");
  const std::u16string text_ = DataDirectory().File16("text.vld");
};

TEST_F(OptionsDialogsTest, TheCurrentLanguageItselfIsSelectedBeforeANameItBegins) {
  struct Case {
    std::vector<std::u16string> catalogue;
    const char16_t* current;
    const char16_t* selected;
    const char16_t* afterDone;
  };
  // An equal name, ignoring case, wins over one that merely begins with the current name: for
  // "ENGLISH" the second entry "english" is selected although "English UK" stands before it. The
  // prefix counts when there is no equal name, and "Done" then makes "English UK" current. Where
  // the selected name differs in case alone, or nothing is selected, the current name keeps its
  // spelling.
  const Case cases[] = {
      {{u"English", u"English UK"}, u"English", u"English", u"English"},
      {{u"Dutch", u"English", u"English UK"}, u"English", u"English", u"English"},
      {{u"English UK", u"Dutch"}, u"english", u"English UK", u"English UK"}, // prefix search
      {{u"English UK", u"english"}, u"ENGLISH", u"english", u"ENGLISH"},     // case ignored
      {{u"Dutch"}, u"English", u"<none>", u"English"},
  };
  for (const Case& c : cases) {
    SetCatalogue(c.catalogue, c.current);
    // The script has to be queued first, since ShowOptionsDialog returns only once the dialog has
    // closed.
    Script(IDD_SPELLING_OPTIONS, {ExpectSelected(c.selected), Press(VK_TSOFT1)});
    EXPECT_TRUE(ShowOptionsDialog(settings_, app_));
    EXPECT_EQ(std::u16string(settings_.currentLanguage), c.afterDone) << testing::Narrow(c.current);
  }
  // The third case is the one whose language changes. The two after it leave the current name as
  // it was, so the value written then is still there.
  EXPECT_EQ(RegistryLanguage(), u"English UK"); // written when "Done" changed the language
}

TEST_F(OptionsDialogsTest, DoneAppliesTheCheckBoxesAndCancelDropsThem) {
  SetCatalogue({u"English"}, u"English");
  // Starting values for the keys below, which flip the first three boxes: capitals go from 1 to 0
  // and Roman numbers from 0 to 1.
  settings_.ignoreCaps = 1;
  settings_.ignoreRoman = 0;
  // Down from the list to the first box, Action unticks it; twice more down and the third is unticked too.
  const std::vector<Step> changes = {Press(VK_DOWN),   Press(VK_RETURN), Press(VK_DOWN),
                                     Press(VK_RETURN), Press(VK_DOWN),   Press(VK_RETURN)};
  // The same keys serve both runs, which works because "Cancel" must leave the starting values in
  // place. Had the first run been applied, the second would flip capitals back to 1 and fail.
  std::vector<Step> cancelled = changes;
  cancelled.push_back(Choose(IDM_SPELLING_OPTIONS_CANCEL));
  Script(IDD_SPELLING_OPTIONS, cancelled);
  EXPECT_FALSE(ShowOptionsDialog(settings_, app_));
  EXPECT_EQ(settings_.ignoreCaps, 1u);
  EXPECT_EQ(settings_.ignoreRoman, 0u);

  std::vector<Step> done = changes;
  done.push_back(Press(VK_TBACK)); // does nothing here
  done.push_back(Press(VK_TSOFT1));
  Script(IDD_SPELLING_OPTIONS, done);
  EXPECT_TRUE(ShowOptionsDialog(settings_, app_));
  EXPECT_EQ(settings_.ignoreCaps, 0u);
  EXPECT_EQ(settings_.ignoreRoman, 1u);
  EXPECT_EQ(settings_.ignoreNumbers, 0u);
  // This box and the next were not touched, so "Done" must write back the ticks they opened with.
  EXPECT_EQ(settings_.ignoreAddresses, 1u);
  EXPECT_EQ(settings_.checkAll, 1u);
}

TEST_F(OptionsDialogsTest, BestSuggestionsFirstIsTheLastBoxAndOffAtFirst) {
  SetCatalogue({u"English"}, u"English");
  Script(IDD_SPELLING_OPTIONS,
         {[](HWND dialog) {
            std::vector<int> boxes;
            // Children are walked in window order, which is also the order the dialog moves
            // through them, so the comparison covers position as well as presence. Filtering by
            // class leaves out the list and the spinner.
            for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
              WCHAR name[16] = {};
              GetClassNameW(c, name, 16);
              if (_wcsicmp(name, u"Button") == 0)
                boxes.push_back(GetDlgCtrlID(c));
            }
            EXPECT_EQ(boxes, (std::vector<int>{IDC_IGNORE_UPPERCASE, IDC_IGNORE_ROMAN_NUMBERS,
                                               IDC_IGNORE_WORDS_WITH_NUMBERS, IDC_IGNORE_INTERNET_ADDRESSES,
                                               IDC_CHECK_ENTIRE_DOCUMENT, IDC_BEST_SUGGESTIONS_FIRST}));
            EXPECT_EQ(testing::Narrow(Text(GetDlgItem(dialog, IDC_BEST_SUGGESTIONS_FIRST))),
                      "Best suggestions first");
            EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_BEST_SUGGESTIONS_FIRST, BM_GETCHECK, 0, 0),
                      BST_UNCHECKED);
          },
          // Down from the list past the five other boxes reaches it.
          Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN),
          [](HWND dialog) { EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_BEST_SUGGESTIONS_FIRST)); },
          Press(VK_TSOFT1)});
  EXPECT_TRUE(ShowOptionsDialog(settings_, app_));
  // "Done" without a change must store the 0 the box opened with.
  EXPECT_EQ(settings_.rankedSuggestions, 0u);
}

// What the box gives is kept in the registry when the settings are saved, as at the program's end.
TEST_F(OptionsDialogsTest, BestSuggestionsFirstIsStoredByDoneAndLeftByCancel) {
  struct Case {
    DWORD before; // in the registry at start
    UINT close;   // Done, or the menu's Cancel
    DWORD after;
  };
  // The box is flipped in each case, so "Done" stores the opposite of the starting value and
  // "Cancel" keeps it.
  const Case cases[] = {{0, IDM_DONE, 1},
                        {0, IDM_SPELLING_OPTIONS_CANCEL, 0},
                        {1, IDM_SPELLING_OPTIONS_CANCEL, 1},
                        {1, IDM_DONE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << (c.close == IDM_DONE ? " Done" : " Cancel"));
    // Must precede the settings object, which is expected to pick the value up when it is
    // constructed.
    SetRegistryValue(u"RankedSuggestions", c.before);
    {
      // The object's life ends with this block, before the registry is read below, so that a save
      // made at its destruction is included.
      SpellSettings settings(u"/opt/verbalyn/bin/verbalyn");
      ASSERT_EQ(settings.rankedSuggestions, c.before);
      // Five presses pass the other boxes from the list and the sixth lands on the last one.
      std::vector<Step> steps(6, Press(VK_DOWN));
      steps.push_back(Press(VK_RETURN)); // Action ticks or unticks the box
      steps.push_back(c.close == IDM_DONE ? Press(VK_TSOFT1) : Choose(IDM_SPELLING_OPTIONS_CANCEL));
      Script(IDD_SPELLING_OPTIONS, steps);
      EXPECT_EQ(ShowOptionsDialog(settings, app_), c.close == IDM_DONE);
      EXPECT_EQ(settings.rankedSuggestions, c.after);
    }
    EXPECT_EQ(RegistryValue(u"RankedSuggestions"), c.after);
  }
}

TEST_F(OptionsDialogsTest, ALanguageChosenWithLanguageStaysCurrentAfterCancel) {
  // The list opens on English at index 1, and one press of Left moves it to Dutch at index 0.
  SetCatalogue({u"Dutch", u"English"}, u"English");
  Script(IDD_SPELLING_OPTIONS, {ExpectSelected(u"English"), Press(VK_LEFT), ExpectSelected(u"Dutch"),
                                Choose(IDM_LANGUAGE), Choose(IDM_SPELLING_OPTIONS_CANCEL)});
  // Runs nested between the outer script's two menu choices: while this dialog is in front the
  // outer queue waits, and cancelling it lets the outer "Cancel" follow. Its first check shows
  // that Dutch was taken over before this dialog opened.
  Script(IDD_LANGUAGE_DICTIONARIES,
         {ExpectText(IDC_LANGUAGE_NAME, u"Dutch"), ExpectText(IDC_MAIN_DICTIONARY_PATH, u"/dict/Dutch.vld"),
          Choose(IDCANCEL)});
  EXPECT_FALSE(ShowOptionsDialog(settings_, app_));
  EXPECT_EQ(std::u16string(settings_.currentLanguage), u"Dutch");
  // The index has followed the name although both dialogs were cancelled.
  EXPECT_EQ(settings_.currentIndex, 0);
  EXPECT_EQ(RegistryLanguage(), u""); // left for the save at exit
}

TEST_F(OptionsDialogsTest, AnEmptyCatalogueEditsTheDefaultDictionaries) {
  SetCatalogue({}, u"English");
  const std::u16string user = DataDirectory().File16("new.udr");
  Script(IDD_SPELLING_OPTIONS, {[](HWND dialog) { EXPECT_TRUE(Items(dialog, IDC_LANGUAGE_LIST).empty()); },
                                Choose(IDM_LANGUAGE), Press(VK_TSOFT1)});
  // The expected defaults are copied into the steps here, before the dialog replaces them. Focus
  // starts on the main path, and Down moves it to the user path.
  Script(IDD_LANGUAGE_DICTIONARIES, {ExpectText(IDC_LANGUAGE_NAME, u"English"),
                                     ExpectText(IDC_MAIN_DICTIONARY_PATH, DefaultMainDictionary),
                                     ExpectText(IDC_USER_DICTIONARY_PATH, DefaultUserDictionary),
                                     Replace(main_), Press(VK_DOWN), Replace(user), Press(VK_TSOFT1)});
  EXPECT_TRUE(ShowOptionsDialog(settings_, app_));
  // With no catalogue entry to hold the paths, "Done" writes them to the program-wide defaults.
  EXPECT_EQ(std::u16string(DefaultMainDictionary), main_);
  EXPECT_EQ(std::u16string(DefaultUserDictionary), user);
  EXPECT_EQ(std::u16string(settings_.currentLanguage), u"English");
}

TEST_F(OptionsDialogsTest, TheMainPathMustNameADictionaryAndIsStoredBeforeTheCheck) {
  SetCatalogue({u"English"}, u"English");
  // The two answers match the two refusals to come: the text file first, then the empty path.
  // Neither closes the dialog, so the script goes on in the same window.
  Answer(u"is not a valid dictionary", IDOK);
  Answer(u"Please a valid name", IDOK);
  Script(IDD_LANGUAGE_DICTIONARIES,
         {Replace(text_), Press(VK_TSOFT1),
          [this](HWND dialog) {
            // The dialog stays, with the focus and a whole selection on the main path.
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_MAIN_DICTIONARY_PATH));
            // With the whole path selected, the next replacement starts from the beginning of the
            // text.
            EXPECT_EQ(Selection(GetFocus()), (std::pair<int, int>(0, static_cast<int>(text_.size()))));
          },
          Replace(u""), Press(VK_TSOFT1), Replace(main_), Press(VK_DOWN), Replace(u""), Press(VK_TSOFT1)});
  EXPECT_TRUE(ShowLanguageDictionariesDialog(settings_, app_));
  EXPECT_EQ(Boxes(),
            (std::vector<std::u16string>{u"The specified file \"" + text_ + u"\" is not a valid dictionary.",
                                         u"Please a valid name for the main dictionary file."}));
  EXPECT_EQ(std::u16string(settings_.MainDictionaryPath()), main_);
  EXPECT_EQ(std::u16string(settings_.UserDictionaryPath()), u""); // an empty user path is accepted

  // A refused path stays stored after "Cancel".
  Answer(u"is not a valid dictionary", IDOK);
  Script(IDD_LANGUAGE_DICTIONARIES, {Replace(text_), Press(VK_TSOFT1), Choose(IDCANCEL)});
  EXPECT_FALSE(ShowLanguageDictionariesDialog(settings_, app_));
  // The first dialog had left main_ here, so finding text_ shows that the refused "Done" wrote it.
  EXPECT_EQ(std::u16string(settings_.MainDictionaryPath()), text_);
}

TEST_F(OptionsDialogsTest, EditDictionaryOpensTheEditorOnTheTypedPathOnly) {
  SetCatalogue({u"English"}, u"English");
  const std::u16string typed = DataDirectory().File16("typed.udr");
  // One word is enough to tell from the editor's list which file it opened.
  DataDirectory().Write("typed.udr", std::string("alpha\r\n"));
  // A single script is queued for the editor. If the empty path opened it as well, that opening
  // would use the script up, and "alpha" would not be in the list.
  Script(IDD_USER_DICTIONARY,
         {[](HWND dialog) { EXPECT_EQ(Items(dialog, IDC_WORD_LIST), std::vector<std::u16string>{u"alpha"}); },
          Press(VK_TSOFT1)});
  Script(IDD_LANGUAGE_DICTIONARIES, {Press(VK_DOWN), Replace(u""), Choose(IDM_EDIT_DICTIONARY),
                                     Replace(typed), Choose(IDM_EDIT_DICTIONARY), Choose(IDCANCEL)});
  EXPECT_FALSE(ShowLanguageDictionariesDialog(settings_, app_));
  EXPECT_EQ(Opened(IDD_USER_DICTIONARY), 1);                                       // not for the empty path
  EXPECT_EQ(std::u16string(settings_.UserDictionaryPath()), u"/dict/English.udr"); // not stored by Cancel
}

} // namespace
} // namespace verbalyn
