// Tags the Enchant provider gives our dictionaries, and which files of the set-up it offers.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tools/enchant/dictionary_set.h"
#include "tools/enchant/language_tags.h"

namespace verbalyn::enchant {
namespace {

// Checks the way from a dictionary's file name to the language offered for it. LanguageTagFor
// ignores case, accented letters included, and tidies a tag's form, so en-gb gives en_GB, but it
// refuses an encoding or modifier suffix. FindOfferedLanguages keeps one file for each tag, and
// FindLanguage then searches that list.
TEST(LanguageTagFor, NamesAndTags) {
  const struct {
    const char* name;
    const char* tag;
  } cases[] = {
      {"english", "en_US"},
      {"English", "en_US"},
      {"british", "en_GB"},
      {"French", "fr_FR"},
      {"Deutsch", "de_DE"},
      {"Español", "es_ES"},
      {"FRANÇAIS", "fr_FR"},
      {"Íslenska", "is_IS"},
      {"fr_FR", "fr_FR"},
      {"en-gb", "en_GB"},
      {"DE", "de"},
      {"ast_es", "ast_ES"},
      {"notes", ""},
      {"fr_FRA", ""},
      {"f", ""},
      {"", ""},
      {"en_US.UTF-8", ""},
      {"de_DE@euro", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanguageTagFor(c.name), c.tag) << c.name;
}

TEST(FindOfferedLanguages, TheVldFilesWithATag) {
  testing::TempDir dir;
  for (const char* name : {"english.vld", "en_US.vld", "french.vld", "fr_FR.vld", "notes.vld", "de.vld",
                           "english.udr", "readme.txt"})
    dir.Write(name, std::string("x"));
  // Six .vld files come down to three languages: notes has no tag, and en_US and fr_FR each have
  // two candidates.
  const std::vector<OfferedLanguage> languages = FindOfferedLanguages(dir.path(), "/data");
  ASSERT_EQ(languages.size(), 3u);
  EXPECT_EQ(languages[0].tag, "de");
  EXPECT_EQ(languages[1].tag, "en_US");
  EXPECT_EQ(languages[1].mainDictionaryPath, dir.File("english.vld")) << "english.vld wins en_US";
  EXPECT_EQ(languages[1].userDictionaryPath, "/data/english.udr");
  EXPECT_EQ(languages[2].tag, "fr_FR");
  EXPECT_EQ(languages[2].mainDictionaryPath, dir.File("fr_FR.vld")) << "then the name that sorts first";

  // The result points into the vector passed in, so it is good only while that vector lives
  // unchanged.
  EXPECT_EQ(FindLanguage(languages, "en_US"), &languages[1]);
  EXPECT_EQ(FindLanguage(languages, "en"), &languages[1]) << "a bare language";
  EXPECT_EQ(FindLanguage(languages, "de"), &languages[0]);
  // A bare language finds a regional entry, but a region does not fall back to the bare one.
  EXPECT_EQ(FindLanguage(languages, "de_AT"), nullptr);
  EXPECT_EQ(FindLanguage(languages, "it"), nullptr);
  EXPECT_TRUE(FindOfferedLanguages(dir.File("missing"), "/data").empty());
}

} // namespace
} // namespace verbalyn::enchant
