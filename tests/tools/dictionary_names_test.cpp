// What `-d NAME` opens and which user dictionary goes with it: the one rule of the command, the
// pipe and the Enchant provider.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tools/verbalyn/dictionary_names.h"
#include "tools/verbalyn/language_names.h"

namespace verbalyn::tools {
namespace {

// The set-up's dictionaries as they are today, plus one named by its tag and one of no language.
class DictionaryNames : public ::testing::Test {
protected:
  // Each file holds a single byte: what these tests check depends on the names in the folder, so
  // no real dictionary is needed. readme.txt is there to be left out of the lists.
  DictionaryNames() {
    for (const char* name :
         {"english.vld", "french.vld", "german.vld", "es_ES.vld", "notes.vld", "readme.txt"})
      dir.Write(name, std::string("x"));
    // The capitalised name is a second way to one file: `English` opens it as a file of its own,
    // yet a listing counts the pair once. This overload throws on failure, so a file system that
    // ignores case, where the name is already taken, fails the fixture here.
    std::filesystem::create_symlink(dir.File("english.vld"), dir.File("English.vld"));
    cwd.Write("mine.vld", std::string("x"));
    // The working directory belongs to the whole process, so the destructor has to put it back for
    // the tests that follow.
    std::filesystem::current_path(cwd.path());
  }
  ~DictionaryNames() override { std::filesystem::current_path(saved); }
  // Member initialisers run before the constructor's body, so this is the directory from before
  // the change. The destructor's body in turn runs before the members are destroyed, so the
  // process has left `cwd` by the time that folder's object goes.
  const std::filesystem::path saved = std::filesystem::current_path();
  testing::TempDir dir;
  // Kept apart from `dir`, so that finding mine.vld proves the working directory was looked in and
  // not the folder beside the program.
  testing::TempDir cwd;
};

// Each row is resolved with an empty catalogue and /data for the user dictionaries. A name with a
// slash is taken as given even though no such file was made, while missing.vld, with no slash, has
// to exist. For example deutsch8 leads to de_DE, then to german.vld, and its user dictionary is
// /data/german.udr.
TEST_F(DictionaryNames, ResolvesPathsFilesTagsAndEmacsNames) {
  const struct {
    std::string name;
    std::string main; // empty: not found
    // Empty when the name leads to no language. In a row that is not found, it is the tag the
    // error message must mention.
    std::string tag;
    // Empty without a tag, since the user dictionary is named for the language; not compared in a
    // row that is not found.
    std::string user;
  } cases[] = {
      // Paths, as given.
      {"/elsewhere/french.vld", "/elsewhere/french.vld", "fr_FR", "/data/french.udr"},
      {"./custom.vld", "./custom.vld", "", ""},
      {"mine.vld", "mine.vld", "", ""}, // in the working directory
      // Files beside the program, with or without .vld.
      {"french", dir.File("french.vld"), "fr_FR", "/data/french.udr"},
      {"german.vld", dir.File("german.vld"), "de_DE", "/data/german.udr"},
      {"English", dir.File("English.vld"), "en_US", "/data/english.udr"},
      {"notes", dir.File("notes.vld"), "", ""},
      {"es_ES", dir.File("es_ES.vld"), "es_ES", "/data/spanish.udr"},
      // Tags, in either form, bare or with a region.
      {"fr", dir.File("french.vld"), "fr_FR", "/data/french.udr"},
      {"fr_FR", dir.File("french.vld"), "fr_FR", "/data/french.udr"},
      {"de-DE", dir.File("german.vld"), "de_DE", "/data/german.udr"},
      {"en_US", dir.File("english.vld"), "en_US", "/data/english.udr"},
      {"es", dir.File("es_ES.vld"), "es_ES", "/data/spanish.udr"},
      // Emacs's names for its dictionaries.
      {"american", dir.File("english.vld"), "en_US", "/data/english.udr"},
      {"francais", dir.File("french.vld"), "fr_FR", "/data/french.udr"},
      {"deutsch8", dir.File("german.vld"), "de_DE", "/data/german.udr"},
      {"castellano8", dir.File("es_ES.vld"), "es_ES", "/data/spanish.udr"},
      // Nothing there for these.
      {"british", "", "en_GB", ""},
      {"de_AT", "", "de_AT", ""},
      {"klingon", "", "", ""},
      {"missing.vld", "", "", ""},
  };
  // `resolved` and `error` are made anew for each row, so nothing left by one name can satisfy the
  // next.
  for (const auto& c : cases) {
    ResolvedDictionary resolved;
    std::string error;
    const bool found = ResolveDictionary(c.name, dir.path(), "/data", {}, resolved, error);
    EXPECT_EQ(found, !c.main.empty()) << c.name << ": " << error;
    if (!found) {
      // The list goes by file stem, with the tag in brackets where there is one: notes stands
      // bare, and neither the English link nor readme.txt appears between the others.
      EXPECT_NE(error.find("english (en_US), es_ES (es_ES), french (fr_FR), german (de_DE), notes"),
                std::string::npos)
          << c.name << ": the message lists what there is: " << error;
      // british is understood as en_GB though no file serves it, so the message names that
      // language; klingon means no language and has nothing to name.
      if (!c.tag.empty()) {
        EXPECT_NE(error.find("language " + c.tag), std::string::npos) << error;
      }
      continue;
    }
    EXPECT_EQ(resolved.mainDictionaryPath, c.main) << c.name;
    EXPECT_EQ(resolved.tag, c.tag) << c.name;
    EXPECT_EQ(resolved.userDictionaryPath, c.user) << c.name;
  }
}

TEST_F(DictionaryNames, ATagFileAndANameFileOfOneLanguage) {
  // The hunspell-made fr_FR.vld beside the older french.vld: the tag's names open the file that
  // sorts first, both share french.udr, and french still opens french.vld.
  dir.Write("fr_FR.vld", std::string("x"));
  ResolvedDictionary resolved;
  std::string error;
  ASSERT_TRUE(ResolveDictionary("francais", dir.path(), "/data", {}, resolved, error));
  // The names differ at the third character, and '_' (95) sorts before 'e' (101), so fr_FR.vld
  // comes ahead of french.vld.
  EXPECT_EQ(resolved.mainDictionaryPath, dir.File("fr_FR.vld"));
  EXPECT_EQ(resolved.userDictionaryPath, "/data/french.udr");
  // An exact file name is tried before its language, or this would open fr_FR.vld as well.
  ASSERT_TRUE(ResolveDictionary("french", dir.path(), "/data", {}, resolved, error));
  EXPECT_EQ(resolved.mainDictionaryPath, dir.File("french.vld"));
  EXPECT_EQ(resolved.userDictionaryPath, "/data/french.udr");
  // A file named for the bare language serves its regions.
  dir.Write("it.vld", std::string("x"));
  ASSERT_TRUE(ResolveDictionary("it_IT", dir.path(), "/data", {}, resolved, error));
  EXPECT_EQ(resolved.mainDictionaryPath, dir.File("it.vld"));
  // The user dictionary takes the language's name, not the stem of the file opened: italian.udr,
  // not it.udr.
  EXPECT_EQ(resolved.userDictionaryPath, "/data/italian.udr");
}

// The catalogue is asked when the folder has no match: no file there serves Italian, so `it`
// reaches the Italiano entry, and its user dictionary is used in place of /data/italian.udr.
TEST_F(DictionaryNames, TheSettingsLanguagesComeLast) {
  const std::vector<CatalogueDictionary> catalogue = {
      {"Italiano", "/dl/italiano.vld", "/dl/italiano.udr"},
      {"Small", "/work/small.vld", "/work/small.udr"},
  };
  ResolvedDictionary resolved;
  std::string error;
  ASSERT_TRUE(ResolveDictionary("it", dir.path(), "/data", catalogue, resolved, error));
  EXPECT_EQ(resolved.mainDictionaryPath, "/dl/italiano.vld");
  EXPECT_EQ(resolved.userDictionaryPath, "/dl/italiano.udr") << "the catalogue's own";
  // This entry is found by its name alone, without a language, and whatever the case of the
  // letters.
  ASSERT_TRUE(ResolveDictionary("small", dir.path(), "/data", catalogue, resolved, error));
  EXPECT_EQ(resolved.mainDictionaryPath, "/work/small.vld");
  ASSERT_TRUE(ResolveDictionary("fr", dir.path(), "/data", catalogue, resolved, error));
  EXPECT_EQ(resolved.mainDictionaryPath, dir.File("french.vld")) << "a file beside the program first";
  EXPECT_FALSE(ResolveDictionary("klingon", dir.path(), "/data", catalogue, resolved, error));
  EXPECT_NE(error.find("the settings' languages are Italiano, Small"), std::string::npos) << error;
}

// Stem and tag are joined so that one comparison checks the order, the tags and the absence of
// duplicates. The link's target is the one kept, although 'E' (69) would sort before 'e' (101).
TEST_F(DictionaryNames, ListsEachFileOnceWithItsTag) {
  std::vector<std::string> listed;
  for (const DictionaryFile& file : DictionaryFilesIn(dir.path()))
    listed.push_back(file.stem + ":" + file.tag);
  EXPECT_EQ(listed, (std::vector<std::string>{"english:en_US", "es_ES:es_ES", "french:fr_FR", "german:de_DE",
                                              "notes:"}))
      << "English.vld, a link to english.vld, is not listed twice";
  // A folder that does not exist gives an empty list and no exception.
  EXPECT_TRUE(DictionaryFilesIn(dir.File("missing")).empty());
}

// A region shares its language's file name unless it has one of its own: en_NZ gives english but
// en_GB gives british. An unknown tag serves as its own name, so xx_YY stays xx_YY.
TEST(LanguageFileName, OneUserDictionaryPerLanguage) {
  const struct {
    const char* tag;
    const char* name;
  } cases[] = {
      {"en_US", "english"},   {"en", "english"},    {"en_NZ", "english"}, {"en_GB", "british"},
      {"fr_FR", "french"},    {"fr", "french"},     {"fr_CA", "french"},  {"de_DE", "german"},
      {"pt_BR", "brazilian"}, {"pt", "portuguese"}, {"xx_YY", "xx_YY"},   {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanguageFileName(c.tag), c.name) << c.tag;
  EXPECT_EQ(UserDictionaryFor("fr_FR", "/data"), "/data/french.udr");
  // No language means no user dictionary: the path is empty, not a nameless .udr in /data.
  EXPECT_EQ(UserDictionaryFor("", "/data"), "");
}

TEST(NamesOfTag, TheNamesThatLeadToATag) {
  for (const std::string& name : NamesOfTag("de_DE"))
    EXPECT_EQ(LanguageTagFor(name), "de_DE") << name;
  const std::vector<std::string> french = NamesOfTag("fr_FR");
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(french.empty());
  EXPECT_EQ(french.front(), "french") << "the file name first";
  EXPECT_NE(std::find(french.begin(), french.end(), "francais"), french.end());
  // Unlike LanguageFileName, which hands an unknown tag back, this has no names to give for one.
  EXPECT_TRUE(NamesOfTag("xx_YY").empty());
}

} // namespace
} // namespace verbalyn::tools
