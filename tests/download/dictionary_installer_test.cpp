// The installer the shell hands downloaded dictionaries to: the checks, the copy into the
// dictionaries folder, the language it adds (in memory and in the registry), what it refuses;
// and the whole way on the resident program, from the options dialog's download to a spell check
// with the new language.
#include "download/dictionary_installer.h"

#include <filesystem>

#include "engine/dictionary_builder.h"
#include "platform/device.h"
#include "resources/resource_ids.h"
#include "run/spell_ui.h"
#include "settings/process_settings.h"
#include "settings/registry_values.h"
#include "shell/notify_window.h"
#include "tests/download/download_fixture.h"
#include "tests/platform/local_http_server.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/dictionary_image.h"

namespace verbalyn {
namespace {

using testing::Narrow;
using testing::Utf16;

// A real image from the dictionary builder, as the bytes a server would send. Made-up bytes would
// not do, since the installer refuses even a bare header.
std::string Dictionary(const std::vector<std::string>& words) {
  const auto image = BuildMainDictionary(words).image;
  return std::string(image.begin(), image.end());
}

// Goes by languageCount and LanguageName, as users of the settings do, so a count that no longer
// matches the entries shows up here too.
std::vector<std::string> Names(const SpellSettings& settings) {
  std::vector<std::string> names;
  for (int i = 0; i < settings.languageCount; ++i)
    names.push_back(Narrow(settings.LanguageName(i)));
  return names;
}

// Starts with English as the one language, in memory only, and gives the tests a documents folder
// to put downloads in and the path where an installed copy should appear.
class DictionaryInstallerTest : public testing::DeviceTest {
protected:
  DictionaryInstallerTest() {
    ::mkdir(DataDirectory().File("Documents").c_str(), 0700);
    auto english = std::make_unique<LanguageEntry>();
    StringCchCopyW(english->displayName, kLanguageNameCapacity, u"English");
    StringCchCopyW(english->keyName, kLanguageNameCapacity, u"English");
    settings_.languages.push_back(std::move(english));
    // The count is kept apart from the vector, so whoever changes the one by hand has to set the
    // other.
    settings_.languageCount = 1;
  }
  // A downloaded file in the documents folder, named as the download dialog names it.
  std::u16string Downloaded(const std::string& file, const std::string& bytes, std::u16string name) {
    DataDirectory().Write("Documents/" + file, bytes);
    const std::u16string path = DataDirectory().File16("Documents/" + file);
    // With an empty name the file is left without one, which is how a test gets the installer to
    // fall back on the file's own name.
    if (!name.empty())
      NameDownloadedDictionary(path, name);
    return path;
  }
  std::string Installed(const std::string& file) const {
    return DataDirectory().File("Application Data/Verbalyn/" + file);
  }
  // The program's path matters: English without a path of its own finds its main dictionary in the
  // same folder.
  SpellSettings settings_{u"/device/Program Files/Verbalyn/VerbalynSP"};
};

// Installing adds a language without choosing it. The second half installs under the same name in
// other letter case, which must replace the dictionary of the existing entry and not add a second
// one.
TEST_F(DictionaryInstallerTest, ACheckedDictionaryBecomesALanguage) {
  const std::string bytes = Dictionary({"hallo", "welt"});
  ASSERT_TRUE(InstallDictionary(settings_, Downloaded("deutsch.vld", bytes, u"Deutsch")));
  EXPECT_EQ(Names(settings_), (std::vector<std::string>{"Deutsch", "English"}));
  EXPECT_EQ(Narrow(settings_.currentLanguage), "English");
  // Deutsch goes in front of English, so English now stands at 1 and the index has to follow it.
  // An index left at 0 would silently switch the language.
  EXPECT_EQ(settings_.currentIndex, 1); // still English
  // Compared inside EXPECT_TRUE, so that a mismatch does not print two binary images.
  EXPECT_TRUE(DataDirectory().Read("Application Data/Verbalyn/deutsch.vld") == bytes);
  // Written at once: the registry has it for every program that reads the settings.
  SpellSettings reread(u"/device/Program Files/Verbalyn/VerbalynSP");
  // A second settings object knows nothing of settings_, so what it finds can only have come
  // through the registry. The user dictionary takes the file's name with the extension udr.
  ASSERT_TRUE(reread.SelectLanguage(u"Deutsch"));
  EXPECT_EQ(Narrow(reread.MainDictionaryPath()), Installed("deutsch.vld"));
  EXPECT_EQ(Narrow(reread.UserDictionaryPath()), Installed("deutsch.udr"));

  // Installed again, the language gets the new copy.
  const std::string newer = Dictionary({"hallo", "welt", "wort"});
  ASSERT_TRUE(InstallDictionary(settings_, Downloaded("deutsch2.vld", newer, u"deutsch")));
  // Still two entries, and the first spelling "Deutsch" stays although the download said
  // "deutsch".
  EXPECT_EQ(Names(settings_), (std::vector<std::string>{"Deutsch", "English"}));
  // MainDictionaryPath answers for the current language, so Deutsch has to be selected before its
  // new path can be read.
  ASSERT_TRUE(settings_.SelectLanguage(u"Deutsch"));
  EXPECT_EQ(Narrow(settings_.MainDictionaryPath()), Installed("deutsch2.vld"));
}

// With no languages listed, English still has to be there after the installation; if only Dansk
// were added, the user would lose the language in use. The main dictionary therefore remains the
// English one in the program's folder.
TEST_F(DictionaryInstallerTest, AnEmptyCatalogueGetsTheEnglishItStandsForFirst) {
  settings_.languages.clear();
  settings_.languageCount = 0;
  ASSERT_TRUE(InstallDictionary(settings_, Downloaded("dansk.vld", Dictionary({"hej"}), u"Dansk")));
  EXPECT_EQ(Names(settings_), (std::vector<std::string>{"Dansk", "English"}));
  EXPECT_EQ(Narrow(settings_.MainDictionaryPath()), "/device/Program Files/Verbalyn/English.vld");
  SpellSettings reread(u"/device/Program Files/Verbalyn/VerbalynSP");
  // Both entries have to be in the registry too, or English would be missing at the next start.
  EXPECT_EQ(Names(reread), (std::vector<std::string>{"Dansk", "English"}));
}

// Each refusal must leave no trace: the list of names stays as it was and no copy lies in the
// dictionaries folder. The later cases use a good dictionary, so that the name or the file name
// alone is the reason.
TEST_F(DictionaryInstallerTest, WhatCannotBeALanguageIsRefused) {
  // Display name, key and dictionary file are three different words here, so that a clash with the
  // key ("BRIT") and a clash with the file (british.vld) are tested apart from a clash with the
  // shown name.
  auto british = std::make_unique<LanguageEntry>();
  StringCchCopyW(british->displayName, kLanguageNameCapacity, u"British");
  StringCchCopyW(british->keyName, kLanguageNameCapacity, u"Brit");
  // Only the path is set and no file is written, so a british.vld found in the folder later could
  // only be a copy the installer made.
  StringCchCopyW(british->mainDictionaryPath, kPathCapacity, Utf16(Installed("british.vld")).c_str());
  settings_.languages.insert(settings_.languages.begin(), std::move(british));
  settings_.languageCount = 2;
  const std::string good = Dictionary({"word"});
  const testing::Bytes header = testing::DictionaryHeader();
  struct Case {
    const char* what;
    std::string file;
    std::string bytes;
    std::u16string name;
  };
  const Case cases[] = {
      {"not a dictionary", "text.vld", "dictlist\n", u"Text"},
      {"the magic without a dictionary", "bare.vld", std::string("VQDX") + '\0', u"Bare"},
      {"the header alone", "header.vld", std::string(header.begin(), header.end()), u"Header"},
      {"a name too long for a language", "long.vld", good, std::u16string(30, u'n')},
      {"a name that is no registry key", "key.vld", good, u"Deutsch\\Settings"},
      {"a control character in the name", "bell.vld", good, u"Bell\u0007"},
      {"another language's key", "brit.vld", good, u"BRIT"},
      {"another language's dictionary", "british.vld", good, u"Scots"},
  };
  // The cases share one settings_, so anything a refused dictionary left behind would also fail
  // the cases after it.
  for (const Case& c : cases) {
    EXPECT_FALSE(InstallDictionary(settings_, Downloaded(c.file, c.bytes, c.name))) << c.what;
    EXPECT_EQ(Names(settings_), (std::vector<std::string>{"British", "English"})) << c.what;
    EXPECT_FALSE(std::filesystem::exists(Installed(c.file))) << c.what;
  }
  // Not made with Downloaded, which would write the file; here the path leads to nothing.
  EXPECT_FALSE(InstallDictionary(settings_, DataDirectory().File16("Documents/missing.vld")));
  // Without a name from the download the file's own name stands in.
  EXPECT_TRUE(InstallDictionary(settings_, Downloaded("Norsk.vld", good, u"")));
  EXPECT_EQ(Names(settings_), (std::vector<std::string>{"British", "English", "Norsk"}));
}

// The resident program: the options dialog opens the download, the downloaded dictionary is
// installed, the spelling options list it and a spell check uses it.
class InstalledLanguageTest : public testing::ShellTest {
protected:
  // The proxy variables go first, since a proxy set on the machine that runs the tests would take
  // the requests away from the local server. The settings belong to the whole process, so
  // everything the test depends on is set anew and not taken as an earlier test left it.
  InstalledLanguageTest() {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"})
      ::unsetenv(name);
    testing::DownloadTest::StoreAddress(u"DownloadServerUrl", server_.Url(""));
    DataDirectory().Write("english.vld", Dictionary({"hello", "world"}));
    SpellSettings& settings = ProcessSettings();
    settings.languages.clear();
    auto english = std::make_unique<LanguageEntry>();
    StringCchCopyW(english->displayName, kLanguageNameCapacity, u"English");
    StringCchCopyW(english->keyName, kLanguageNameCapacity, u"English");
    StringCchCopyW(english->mainDictionaryPath, kPathCapacity, DataDirectory().File16("english.vld").c_str());
    StringCchCopyW(english->userDictionaryPath, kPathCapacity, DataDirectory().File16("english.udr").c_str());
    settings.languages.push_back(std::move(english));
    settings.languageCount = 1;
    settings.currentIndex = 0;
    StringCchCopyW(settings.currentLanguage, kLanguageNameCapacity, u"English");
    settings.checkAll = 0;
  }
  // Lets messages run until the dialog is no longer busy. It serves for the catalogue and for a
  // dictionary alike, as both are transfers of the same dialog.
  Step WaitForTransfer() {
    return PumpUntil([](HWND dialog) { return !testing::DownloadTest::StateOf(dialog).busy; });
  }
  // A member, so it is running before the constructor's body asks for its address.
  testing::LocalHttpServer server_;
};

// Runs through every stage in one go: the catalogue, the transfer, the installation, the choice of
// the language, and the spell check that has to open the installed file.
TEST_F(InstalledLanguageTest, ADownloadedDictionaryIsALanguageTheCheckerUses) {
  const std::string deutsch = Dictionary({"hallo", "welt", "wort"});
  server_.Serve("/install/verbalyn/dictionaries.txt",
                "dictlist\r\nDeutsch," + std::to_string(deutsch.size()) + ",deutsch.vld\r\n");
  server_.Serve("/install/verbalyn/deutsch.vld", deutsch);
  Script(IDD_HOT_KEY_OPTIONS,
         {Choose(IDM_DOWNLOAD_DICTIONARIES), Choose(IDM_SPELLING_OPTIONS), Press(VK_TSOFT1)});
  // The first wait is for the catalogue, the second for the dictionary that the soft key asked
  // for. No key closes the dialog: it ends by itself once the shell has taken the file.
  Script(IDD_DOWNLOAD_DICTIONARIES, {WaitForTransfer(), Press(VK_TSOFT1), WaitForTransfer()});
  Script(
      IDD_SPELLING_OPTIONS,
      {[](HWND dialog) {
         // The list is read before any key is pressed, so Deutsch is there because of the
         // installation alone. Left then moves from English to Deutsch, and the soft key accepts
         // it.
         EXPECT_EQ(Items(dialog, IDC_LANGUAGE_LIST), (std::vector<std::u16string>{u"Deutsch", u"English"}));
       },
       Press(VK_LEFT), Press(VK_TSOFT1)});
  // A command line opens the options at start (the shell's key exists, so it would start hidden).
  ASSERT_TRUE(Start(u"options").started);
  EXPECT_EQ(Narrow(ProcessSettings().currentLanguage), "Deutsch");

  // "hallo" is in the new dictionary and not in the English one, so with the wrong dictionary the
  // check would already stop at the first word.
  OpenApplication(u"hallo wortt");
  // Puts the caret in front of the first word, so that both words lie ahead of it.
  SendMessageW(edit_, EM_SETSEL, 0, 0);
  ChooseInNextMenu(IDM_SPELL);
  // Only the new dictionary knows "wort": it is the one suggestion chosen.
  Operator().WhenMenu(
      [this](const device::ModalElement& e) {
        menus_.push_back(MenuItems(e.menu));
        // The Action key may still be down from the long press that opened the menu, so it is let
        // go before a command is chosen.
        if (GetAsyncKeyState(VK_RETURN) & KEY_DOWN_BIT)
          device::ReleaseKey(VK_RETURN);
        MENUITEMINFOW info{};
        // GetMenuItemInfoW requires the structure's size to be filled in before the call.
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        // TRUE makes the 2 a position and not a command: the third item, where the suggestion is
        // expected. If there is none, the menu is closed so that the check can go on.
        if (!GetMenuItemInfoW(e.menu, 2, TRUE, &info) || !device::ChooseMenuCommand(e, info.wID))
          device::DismissMenu();
      },
      device::ScriptedOperator::Repeat::Always); // a wrong dictionary fails the test, not hangs it
  Answer(u"completed checking the document", IDOK);
  LongPress();
  EXPECT_EQ(Text(edit_), u"hallo wort");
  // One menu for the spell command and one for "wortt". A third would mean that "hallo" was not
  // known either.
  ASSERT_EQ(menus_.size(), 2u);
  EXPECT_EQ(menus_[1][0], "[wortt]");
  EXPECT_EQ(menus_[1][2], "wort");
  End();
}

} // namespace
} // namespace verbalyn
