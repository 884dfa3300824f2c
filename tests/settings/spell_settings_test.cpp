// The settings store against a fresh device registry: first and second start, the catalogue's
// order and defaults, language choice, what a save writes when the registry fails, and the
// program's folder.
#include "settings/spell_settings.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device.h"
#include "settings/registry_values.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn {
namespace {

using testing::Narrow;

// Expected paths are built by appending to kFolder, which is kExecutable up to and including its
// last slash.
constexpr std::u16string_view kExecutable = u"/opt/verbalyn/bin/verbalyn";
constexpr std::u16string_view kFolder = u"/opt/verbalyn/bin/";

// An empty `below` gives the languages key itself, with no trailing backslash, and `en` gives its
// subkey `\en`.
std::u16string Key(std::u16string_view below) {
  std::u16string path = kLanguagesKeyPath;
  if (!below.empty())
    path += u"\\" + std::u16string(below);
  return path;
}

// The static helpers call the registry functions directly instead of going through SpellSettings,
// so a test can prepare and check stored values without relying on the code it tests. Those using
// ASSERT_EQ return void, as that macro requires; its failure ends only the helper, not the calling
// test.
class SpellSettingsTest : public ::testing::Test {
protected:
  // The fault set by RecordWrites captures `this`, and it is held outside the fixture. It has to
  // go before `written_` is destroyed, or a later registry write would call into a dead object.
  ~SpellSettingsTest() override { device::SetRegistryWriteFault({}); }

  // Creates the key if it is missing. A null `name` sets the key's default value, which is where a
  // language keeps its display name.
  static void SetText(const std::u16string& keyPath, const char16_t* name, std::u16string_view text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // A string_view need not end in a terminator, so the text is copied into a string whose
    // c_str() has one.
    const std::u16string value(text);
    // The size is in bytes and includes the terminator: "French" takes (6 + 1) * 2 = 14.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * 2));
    RegCloseKey(key);
  }
  static void SetDword(const char16_t* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
  }
  // A value of any type and size; null `data` deletes the value.
  static void SetRaw(const char16_t* name, DWORD type, const std::vector<BYTE>* data) {
    // The key is created even when a value is only to be deleted, so a later Load finds the
    // settings key in either case.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    if (data == nullptr)
      RegDeleteValueW(key, name);
    else
      RegSetValueExW(key, name, 0, type, data->data(), static_cast<DWORD>(data->size()));
    RegCloseKey(key);
  }
  // Opens the key if it already exists and leaves its values alone, so it can come before or after
  // other helpers for the same key.
  static void MakeKey(const std::u16string& keyPath) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // A language subkey with its display name and main dictionary.
  static void AddLanguage(std::u16string_view keyName, std::u16string_view displayName,
                          std::u16string_view mainDictionary) {
    // No user dictionary is written here; a test that needs one adds it with SetText, and several
    // rely on its absence.
    SetText(Key(keyName), nullptr, displayName);
    SetText(Key(keyName), u"MainDictionary", mainDictionary);
  }

  // Gives nullopt for a missing key, a missing value, a type other than REG_SZ or a text too big
  // for the buffer.
  static std::optional<std::u16string> Text(const std::u16string& keyPath, const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::nullopt;
    // Holds more than the 260 units of the longest path the tests store. The zero fill keeps a
    // short text terminated whatever size was stored.
    WCHAR buffer[300] = {};
    // `size` goes in as the buffer's capacity in bytes and comes back as the bytes stored, which
    // the check below compares with the text: "English" must give (7 + 1) * 2 = 16.
    DWORD type = 0, size = sizeof(buffer);
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    // Closed before the result is examined, so the early return doesn't leave the key open.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
      return std::nullopt;
    EXPECT_EQ(size, (std::u16string_view(buffer).size() + 1) * 2) << "written with its terminator";
    return std::u16string(buffer);
  }
  // The optional tells a value that was never written from a stored zero; the failed save test
  // depends on that difference.
  static std::optional<DWORD> Dword(const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::nullopt;
    DWORD value = 0, type = 0, size = sizeof(value);
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_DWORD)
      return std::nullopt;
    return value;
  }
  // Counts direct children only. A key that can't be opened also gives 0, so a zero doesn't prove
  // that the key exists.
  static DWORD SubKeyCount(const std::u16string& keyPath) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return 0;
    DWORD count = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    RegCloseKey(key);
    return count;
  }
  // Goes through languageCount and LanguageName, so one comparison covers the number of entries as
  // well as their order.
  static std::vector<std::string> Names(const SpellSettings& settings) {
    std::vector<std::string> names;
    for (int i = 0; i < settings.languageCount; ++i)
      names.push_back(Narrow(settings.LanguageName(i)));
    return names;
  }
  // Records the names of the values written from now on.
  std::vector<std::u16string>& RecordWrites() {
    // Returning false lets the write go ahead; true would make it fail. The caller gets a
    // reference to the live list, so writes made after the call show up in it.
    device::SetRegistryWriteFault([this](std::u16string_view name) {
      written_.emplace_back(name);
      return false;
    });
    return written_;
  }

  testing::HeadlessDevice device_;
  std::vector<std::u16string> written_;
};

TEST_F(SpellSettingsTest, FirstStartKeepsTheInitialValuesAndSavesThemAtTheEnd) {
  {
    // The inner block ends this object's life before the registry is read below, because the
    // destructor does the saving.
    SpellSettings settings(kExecutable);
    EXPECT_EQ(settings.ignoreNumbers, 1u);
    EXPECT_EQ(settings.ignoreCaps, 1u);
    EXPECT_EQ(settings.ignoreAddresses, 1u);
    EXPECT_EQ(settings.ignoreRoman, 0u);
    EXPECT_EQ(settings.checkAll, 1u);
    EXPECT_EQ(settings.showMainDlg, 1u);
    EXPECT_EQ(settings.rankedSuggestions, 0u);
    EXPECT_EQ(settings.useClipboard, 0u);
    // With no entries the path getters fall back on the default paths, whose file names are in
    // lower case.
    EXPECT_EQ(settings.languageCount, 0);
    EXPECT_EQ(settings.LanguageName(0), nullptr);
    EXPECT_EQ(Narrow(settings.currentLanguage), "English");
    EXPECT_EQ(std::u16string(ModuleDirectory), kFolder);
    EXPECT_EQ(std::u16string(settings.MainDictionaryPath()), std::u16string(kFolder) + u"english.vld");
    EXPECT_EQ(std::u16string(settings.UserDictionaryPath()), std::u16string(kFolder) + u"english.udr");
    EXPECT_FALSE(Text(kSettingsKeyPath, u"IgnoreCaps").has_value()) << "nothing is written before the end";
    // Nothing is stored yet, so Load fails. The values written at the end of the block show that
    // this failure leaves the options as they were.
    EXPECT_FALSE(settings.Load());
  }
  EXPECT_EQ(Dword(u"IgnoreNumbers"), 1u);
  EXPECT_EQ(Dword(u"IgnoreCaps"), 1u);
  EXPECT_EQ(Dword(u"IgnoreAddresses"), 1u);
  EXPECT_EQ(Dword(u"CheckAll"), 1u);
  EXPECT_EQ(Dword(u"IgnoreRoman"), 0u);
  EXPECT_EQ(Dword(u"ShowMainDlg"), 1u);
  EXPECT_EQ(Dword(u"RankedSuggestions"), 0u);
  EXPECT_EQ(Text(Key(u""), u"Language"), u"English");
  EXPECT_EQ(SubKeyCount(Key(u"")), 0u);
}

// The first object's save leaves a languages key without subkeys. Finding that key empty makes the
// next start add an English entry, which the first start did not do.
TEST_F(SpellSettingsTest, SecondStartBuildsAndWritesTheEnglishEntry) {
  { SpellSettings first(kExecutable); }
  // A different choice is stored so that the English read back below can't be left over from the
  // first save.
  SetText(Key(u""), u"Language", u"French");
  SpellSettings settings(kExecutable);
  ASSERT_EQ(settings.languageCount, 1);
  EXPECT_EQ(Narrow(settings.LanguageName(0)), "English");
  EXPECT_EQ(Narrow(settings.currentLanguage), "English");
  // The capital E tells this path from the lower-case default: it belongs to the new entry.
  EXPECT_EQ(std::u16string(settings.MainDictionaryPath()), std::u16string(kFolder) + u"English.vld");
  EXPECT_EQ(std::u16string(settings.UserDictionaryPath()), std::u16string(kFolder) + u"English.udr");
  // Written at once, not at the end.
  EXPECT_EQ(Text(Key(u""), u"Language"), u"English");
  EXPECT_EQ(Text(Key(u"English"), nullptr), u"English");
  EXPECT_EQ(Text(Key(u"English"), u"MainDictionary"), std::u16string(kFolder) + u"English.vld");
  EXPECT_EQ(Text(Key(u"English"), u"UserDictionary"), std::u16string(kFolder) + u"English.udr");
}

TEST_F(SpellSettingsTest, OptionsComeFromTheRegistryAndMissingOnesKeepTheirValues) {
  SetDword(u"IgnoreCaps", 0);
  SetDword(u"IgnoreRoman", 1);
  SetDword(u"CheckAll", 0);
  SetDword(u"ShowMainDlg", 0);
  // With its terminator this text takes (2 + 1) * 2 = 6 bytes.
  SetText(kSettingsKeyPath, u"IgnoreNumbers", u"no"); // not four bytes: ignored
  SpellSettings settings(kExecutable);
  EXPECT_EQ(settings.ignoreCaps, 0u);
  EXPECT_EQ(settings.ignoreRoman, 1u);
  EXPECT_EQ(settings.checkAll, 0u);
  EXPECT_EQ(settings.showMainDlg, 0u);
  EXPECT_EQ(settings.ignoreNumbers, 1u);
  EXPECT_EQ(settings.ignoreAddresses, 1u);
}

TEST_F(SpellSettingsTest, RankedSuggestionsAreOnOnlyForADwordOfOne) {
  struct Case {
    const char* what;
    DWORD type;
    std::optional<std::vector<BYTE>> data;
    DWORD expected;
  };
  // Binary one has the same bytes as the accepted value, so only its type can rule it out. In the
  // eight-byte case the first four bytes alone would read as 1, so its size must be checked too.
  const Case cases[] = {
      {"one", REG_DWORD, std::vector<BYTE>{1, 0, 0, 0}, 1},
      {"missing", REG_DWORD, std::nullopt, 0},
      {"zero", REG_DWORD, std::vector<BYTE>{0, 0, 0, 0}, 0},
      {"two", REG_DWORD, std::vector<BYTE>{2, 0, 0, 0}, 0},
      {"text \"1\", four bytes", REG_SZ, std::vector<BYTE>{'1', 0, 0, 0}, 0},
      {"binary one", REG_BINARY, std::vector<BYTE>{1, 0, 0, 0}, 0},
      {"eight bytes", REG_DWORD, std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"two bytes", REG_DWORD, std::vector<BYTE>{1, 0}, 0},
  };
  SpellSettings settings(kExecutable);
  for (const Case& c : cases) {
    // An empty optional becomes a null pointer, which makes SetRaw delete what the previous case
    // stored.
    SetRaw(u"RankedSuggestions", c.type, c.data ? &*c.data : nullptr);
    settings.rankedSuggestions = 1; // what is read replaces it, a missing value too
    EXPECT_TRUE(settings.Load());
    EXPECT_EQ(settings.rankedSuggestions, c.expected) << c.what;
  }
  SetDword(u"RankedSuggestions", 1);
  // The temporary tests the load done by the constructor, where the loop above called Load on an
  // existing object.
  EXPECT_EQ(SpellSettings(kExecutable).rankedSuggestions, 1u) << "read at start";
}

TEST_F(SpellSettingsTest, CatalogueIsSortedWithLetterCaseIgnoredAndAnUnmatchedLanguageGivesTheFirst) {
  SetText(Key(u""), u"Language", u"Klingon");
  AddLanguage(u"fr", u"french", u"/d/fr.vld");
  AddLanguage(u"en", u"English", u"/d/en.vld");
  AddLanguage(u"de", u"German", u"/d/de.vld");
  SpellSettings settings(kExecutable);
  // The order follows display names, not keys: by key, German (de) would come first. Comparing
  // code units would put "french" last, since lower-case f sorts after capital G.
  EXPECT_EQ(Names(settings), (std::vector<std::string>{"English", "french", "German"}));
  // The fallback moves only the index. The stored name stays in currentLanguage although no entry
  // matches it.
  EXPECT_EQ(settings.currentIndex, 0);
  EXPECT_EQ(Narrow(settings.currentLanguage), "Klingon");
  EXPECT_EQ(Narrow(settings.MainDictionaryPath()), "/d/en.vld");
  EXPECT_EQ(settings.LanguageName(-1), nullptr);
  EXPECT_EQ(settings.LanguageName(3), nullptr);
}

TEST_F(SpellSettingsTest, MatchingLanguageBecomesCurrent) {
  SetText(Key(u""), u"Language", u"GERMAN");
  AddLanguage(u"en", u"English", u"/d/en.vld");
  AddLanguage(u"de", u"German", u"/d/de.vld");
  SpellSettings settings(kExecutable);
  // German sorts second, so index 1 can come only from a match, not from the fallback to the first
  // entry.
  EXPECT_EQ(settings.currentIndex, 1);
  EXPECT_EQ(Narrow(settings.MainDictionaryPath()), "/d/de.vld");
}

TEST_F(SpellSettingsTest, MissingPathsAreEnglishsOnlyInTheEnglishEntry) {
  MakeKey(Key(u"English"));                         // no default value: the key name shows
  SetText(Key(u"English"), u"MainDictionary", u""); // empty: the default, not English.vld
  SetText(Key(u"English"), u"UserDictionary", u"/d/mine.udr");
  AddLanguage(u"fr", u"French", u"/d/fr.vld");                      // no user dictionary: none, not English's
  SetText(Key(u"Nameless"), u"UserDictionary", u"/d/nameless.udr"); // no main dictionary: left out
  SpellSettings settings(kExecutable);
  ASSERT_EQ(Names(settings), (std::vector<std::string>{"English", "French"}));
  // English comes first in the sorted catalogue, so index 0 is the entry under test and index 1 is
  // French.
  const LanguageEntry& english = *settings.languages[0];
  EXPECT_EQ(std::u16string(english.mainDictionaryPath), std::u16string(kFolder) + u"english.vld");
  EXPECT_EQ(Narrow(english.userDictionaryPath), "/d/mine.udr");
  EXPECT_EQ(Narrow(settings.languages[1]->userDictionaryPath), "");
  ASSERT_EQ(settings.droppedLanguages.size(), 1u);
  EXPECT_EQ(Narrow(settings.droppedLanguages[0].keyName), "Nameless");
  EXPECT_EQ(settings.droppedLanguages[0].fault, EntryFault::MainDictionaryMissing);
}

TEST_F(SpellSettingsTest, TextsTooLongForTheirFieldsAreRefusedNotCut) {
  const std::u16string longName(30, u'n');  // one unit more than a name field holds
  const std::u16string longPath(260, u'p'); // one unit more than a path field holds
  MakeKey(Key(longName));                   // its entry cannot be named
  // Display name and path are both too long here; the fault recorded below is the one for the
  // path.
  AddLanguage(u"Long", std::u16string(30, u'd'), longPath);
  AddLanguage(u"de", u"German", u"/d/de.vld");
  SetText(Key(u"de"), u"UserDictionary", longPath);
  AddLanguage(u"fr", u"French", u"/d/fr.vld");
  // The name itself fits its field, so it stays the current language although its entry is
  // dropped.
  SetText(Key(u""), u"Language", u"Long");
  SpellSettings settings(kExecutable);
  // Left out and said, not pointed at English's dictionaries; the current one falls to French.
  ASSERT_EQ(Names(settings), (std::vector<std::string>{"French"}));
  EXPECT_EQ(Narrow(settings.MainDictionaryPath()), "/d/fr.vld");
  EXPECT_EQ(Narrow(settings.currentLanguage), "Long");
  EXPECT_FALSE(settings.SelectLanguage(u"Long"));
  std::vector<std::pair<std::string, EntryFault>> dropped;
  for (const DroppedLanguage& language : settings.droppedLanguages)
    dropped.emplace_back(Narrow(language.keyName), language.fault);
  // Dropped entries are listed in order of key name with letter case ignored, not in the order the
  // keys were made above.
  EXPECT_EQ(dropped, (std::vector<std::pair<std::string, EntryFault>>{
                         {"de", EntryFault::UserDictionaryTooLong},
                         {"Long", EntryFault::MainDictionaryTooLong},
                         {Narrow(longName), EntryFault::KeyNameTooLong}}));

  // A stored language too long for its field gives "English", neither a cut name nor the "Long"
  // held before.
  SetText(Key(u""), u"Language", longName);
  ASSERT_TRUE(settings.Load());
  EXPECT_EQ(Narrow(settings.currentLanguage), "English");

  // An entry whose path fills its field without a terminator is refused whole, not cut.
  auto uncut = std::make_unique<LanguageEntry>();
  // Both names fit, which leaves the path filled below as the reason for the refusal.
  ASSERT_TRUE(CopyWhole(uncut->displayName, kLanguageNameCapacity, u"Uncut"));
  ASSERT_TRUE(CopyWhole(uncut->keyName, kLanguageNameCapacity, u"Uncut"));
  std::fill(std::begin(uncut->mainDictionaryPath), std::end(uncut->mainDictionaryPath), u'p');
  EXPECT_FALSE(settings.AddLanguage(std::move(uncut)));
  // The refusal must leave no trace: no key in the registry and no change in the count.
  EXPECT_FALSE(Text(Key(u"Uncut"), nullptr).has_value());
  EXPECT_EQ(settings.languageCount, 1);
}

TEST_F(SpellSettingsTest, CatalogueWhoseEntriesAreAllDroppedStaysEmpty) {
  // The key has a subkey, though an unusable one, so this is not the empty catalogue that gets an
  // English entry at the second start.
  MakeKey(Key(std::u16string(40, u'x')));
  SpellSettings settings(kExecutable);
  EXPECT_EQ(settings.languageCount, 0);
  EXPECT_EQ(SubKeyCount(Key(u"")), 1u) << "no default entry is added";
  EXPECT_EQ(std::u16string(settings.MainDictionaryPath()), DefaultMainDictionary);
}

TEST_F(SpellSettingsTest, SelectLanguage) {
  SetText(Key(u""), u"Language", u"French");
  AddLanguage(u"en", u"English", u"/d/en.vld");
  AddLanguage(u"fr", u"French", u"/d/fr.vld");
  SpellSettings settings(kExecutable);
  ASSERT_EQ(settings.currentIndex, 1);

  // Another name, in another letter case: kept as given and written at once.
  EXPECT_TRUE(settings.SelectLanguage(u"ENGLISH"));
  EXPECT_EQ(settings.currentIndex, 0);
  EXPECT_EQ(Narrow(settings.currentLanguage), "ENGLISH");
  EXPECT_EQ(Text(Key(u""), u"Language"), u"ENGLISH");

  // The current name in yet another case: only the index is set, nothing is written.
  settings.currentIndex = 1;
  // Recording starts after the write made by the first choice, so the list is empty here and has
  // to stay so through both calls below.
  auto& writes = RecordWrites();
  EXPECT_TRUE(settings.SelectLanguage(u"english"));
  EXPECT_EQ(settings.currentIndex, 0);
  EXPECT_EQ(Narrow(settings.currentLanguage), "ENGLISH");
  EXPECT_TRUE(writes.empty());

  // No such entry.
  EXPECT_FALSE(settings.SelectLanguage(u"Klingon"));
  EXPECT_EQ(settings.currentIndex, 0);
  EXPECT_EQ(Narrow(settings.currentLanguage), "ENGLISH");
  EXPECT_TRUE(writes.empty());
}

TEST_F(SpellSettingsTest, EditsOfTheDefaultPathsLastTheProcessButAreNotSaved) {
  {
    SpellSettings settings(kExecutable);
    ASSERT_EQ(settings.languageCount, 0);
    std::u16string main = u"/home/me/mine.vld", user = u"/home/me/mine.udr";
    // With no entries the getter returns a pointer into DefaultMainDictionary itself, so writing
    // through it changes the global. The extra unit copies the terminator.
    std::copy(main.c_str(), main.c_str() + main.size() + 1, settings.MainDictionaryPath());
    std::copy(user.c_str(), user.c_str() + user.size() + 1, settings.UserDictionaryPath());
    EXPECT_EQ(std::u16string(DefaultMainDictionary), main);
    EXPECT_EQ(std::u16string(DefaultUserDictionary), user);
  }
  // The destructor has saved by now, and the edited defaults have not been turned into a language
  // entry.
  EXPECT_EQ(SubKeyCount(Key(u"")), 0u);
}

TEST_F(SpellSettingsTest, FailedWriteDuringSaveSkipsTheRestOfTheOptionsButNotTheCatalogue) {
  AddLanguage(u"en", u"English", u"/d/en.vld");
  SpellSettings settings(kExecutable);
  settings.ignoreNumbers = 0;
  settings.ignoreCaps = 0;
  settings.ignoreAddresses = 0;
  settings.checkAll = 0;
  settings.ignoreRoman = 1;
  settings.showMainDlg = 0;
  settings.rankedSuggestions = 1;
  ASSERT_TRUE(CopyWhole(settings.currentLanguage, kLanguageNameCapacity, u"english"));
  ASSERT_TRUE(CopyWhole(settings.languages[0]->mainDictionaryPath, kPathCapacity, u"/d/new.vld"));
  // IgnoreNumbers is written before IgnoreCaps and the other options after it, so the expectations
  // below depend on the order in which Save writes.
  device::SetRegistryWriteFault([](std::u16string_view name) { return name == u"IgnoreCaps"; });
  EXPECT_FALSE(settings.Save());
  device::SetRegistryWriteFault({});
  EXPECT_EQ(Dword(u"IgnoreNumbers"), 0u);
  EXPECT_FALSE(Dword(u"IgnoreCaps").has_value());
  EXPECT_FALSE(Dword(u"IgnoreAddresses").has_value());
  EXPECT_FALSE(Dword(u"CheckAll").has_value());
  EXPECT_FALSE(Dword(u"IgnoreRoman").has_value());
  EXPECT_FALSE(Dword(u"ShowMainDlg").has_value());
  EXPECT_FALSE(Dword(u"RankedSuggestions").has_value());
  EXPECT_EQ(Text(Key(u""), u"Language"), u"english");
  EXPECT_EQ(Text(Key(u"en"), u"MainDictionary"), u"/d/new.vld");
  // AddLanguage stored no user dictionary, so loading gave the English entry the default, and the
  // save writes that path out.
  EXPECT_EQ(Text(Key(u"en"), u"UserDictionary"), DefaultUserDictionary);
  // With the fault removed, the same object saves again: the failed attempt did not lose the
  // values it had not written.
  EXPECT_TRUE(settings.Save());
  EXPECT_EQ(Dword(u"RankedSuggestions"), 1u);
}

TEST_F(SpellSettingsTest, LoadAgainRebuildsTheCatalogueFromTheRegistry) {
  AddLanguage(u"en", u"English", u"/d/en.vld");
  SpellSettings settings(kExecutable);
  // Changes the entry in memory only. Load must drop this edit and take the stored path again.
  ASSERT_TRUE(CopyWhole(settings.MainDictionaryPath(), kPathCapacity, u"/d/unsaved.vld"));
  SetDword(u"IgnoreRoman", 1);
  AddLanguage(u"fr", u"French", u"/d/fr.vld");
  EXPECT_TRUE(settings.Load());
  EXPECT_EQ(settings.ignoreRoman, 1u);
  EXPECT_EQ(Names(settings), (std::vector<std::string>{"English", "French"}));
  EXPECT_EQ(Narrow(settings.MainDictionaryPath()), "/d/en.vld");
}

TEST_F(SpellSettingsTest, ProgramFolderWithoutASeparatorOrTooLongIsTheDevicesWindowsFolder) {
  // The expected folder ends in a slash, as ModuleDirectory does, so a file name can be appended
  // directly.
  const std::u16string windows = testing::Utf16(device_.DataDirectory().path()) + u"/Windows/";
  // The second folder has 1 + 250 + 1 = 252 units. Adding the 11 of "english.vld" makes 263, more
  // than a path field holds.
  for (const std::u16string& path :
       {std::u16string(u"verbalyn"), u"/" + std::u16string(250, u'd') + u"/verbalyn"}) {
    SpellSettings settings(path);
    EXPECT_EQ(std::u16string(ModuleDirectory), windows) << Narrow(path);
    EXPECT_EQ(std::u16string(DefaultMainDictionary), windows + u"english.vld");
  }
}

TEST_F(SpellSettingsTest, ProgramFolderOfTheRunningExecutable) {
  // Without an argument the constructor works from the running program's own path, here the test
  // executable.
  SpellSettings settings;
  WCHAR path[1024] = {};
  GetModuleFileNameW(nullptr, path, 1024);
  std::u16string folder(path);
  // Keeps everything up to and including the last slash, the form in which ModuleDirectory is
  // stored.
  folder.resize(folder.rfind(u'/') + 1);
  EXPECT_EQ(std::u16string(ModuleDirectory), folder);
}

TEST_F(SpellSettingsTest, DisplayFontIsTheSystemFontInBold) {
  SpellSettings settings(kExecutable);
  ASSERT_NE(settings.displayFont, nullptr);
  LOGFONTW font{}, system{};
  ASSERT_NE(GetObjectW(settings.displayFont, sizeof(font), &font), 0);
  // The stock font is read for comparison: the display font must share its height and differ in
  // weight.
  ASSERT_NE(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(system), &system), 0);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfHeight, system.lfHeight);
}

} // namespace
} // namespace verbalyn
