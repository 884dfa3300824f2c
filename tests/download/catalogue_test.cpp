// The catalogue file's parser on its own: tokens and records, the sizes as _wtol reads them,
// where the text ends, and the file names that could leave the documents folder.
#include "download/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/device_fixture.h"

namespace verbalyn {
namespace {

using testing::Narrow;

// Flattens each parsed entry to "name|size|file", so that comparing one vector checks all three
// fields and the order of the records. Narrow cannot carry every unit: the 0xE7 of "Français"
// comes out as '?', which is what the Latin-1 case expects.
std::vector<std::string> Records(const std::string& text) {
  std::vector<std::string> records;
  // The length comes from size() and not from a terminator, so a NUL inside the text reaches the
  // parser, and it is the parser that has to stop there.
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  for (const CatalogueEntry& entry : ParseCatalogue(bytes))
    records.push_back(Narrow(entry.name) + "|" + std::to_string(entry.size) + "|" + Narrow(entry.file));
  return records;
}

// Commas and line ends count alike as separators, so a record is simply the next three tokens
// wherever the lines break. The size is a 32-bit unsigned number: "-1" wraps to 4294967295, "+7kB"
// stops at the 'k' and gives 7, and "x9" has no leading digits and gives 0.
TEST(CatalogueTest, TokensAndRecords) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"a record a line",
       "dictlist\r\nDeutsch,2047,de.vld\r\nDansk,1023,da.vld\r\n",
       {"Deutsch|2047|de.vld", "Dansk|1023|da.vld"}},
      {"runs of separators make no empty tokens",
       ",,\n\ndictlist,,,\r\n\r\nDeutsch\n,\n2047,,de.vld,",
       {"Deutsch|2047|de.vld"}},
      {"blanks belong to the tokens", "dictlist\nNorsk bokmal, 12 ,nb.vld", {"Norsk bokmal|12|nb.vld"}},
      {"a size as _wtol reads it",
       "dictlist\nA,  +7kB,a.vld\nB,-1,b.vld\nC,x9,c.vld",
       {"A|7|a.vld", "B|4294967295|b.vld", "C|0|c.vld"}},
      {"the header in any case", "DictList\nA,1,a.vld", {"A|1|a.vld"}},
      {"no header, no records", "dictionaries\nA,1,a.vld", {}},
      {"an empty file", "", {}},
      {"a partial record at the end is skipped", "dictlist\nA,1,a.vld\nB,2", {"A|1|a.vld"}},
      {"the text ends at a NUL",
       std::string("dictlist\nA,1,a.vld\nB,2,b") + '\0' + ".vld\nC,3,c.vld",
       {"A|1|a.vld", "B|2|b"}},
      {"Latin-1 bytes are their own units",
       "dictlist\nFran\xE7"
       "ais,5,fr.vld",
       {"Fran?ais|5|fr.vld"}},
  };
  // The checks do not stop at a failure, so the case's description is what tells which input went
  // wrong.
  for (const Case& c : cases)
    EXPECT_EQ(Records(c.text), c.records) << c.what;
}

// A field that is too long still takes its place among the three, otherwise the fields behind it
// would shift and spoil the following records. Names and file names over the limit cost the
// record; a size over it does not.
TEST(CatalogueTest, FieldsLongerThan39UnitsDropTheirRecordOnly) {
  const std::string n39(39, 'n');
  // One unit more than fits, to test the limit from its other side.
  const std::string long40 = n39 + "X";
  // Longer than 39 units and also far beyond 32 bits: the record stays, with the size at
  // 4294967295.
  const std::string digits(45, '9');
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"39 units fit",
       "dictlist\n" + n39 + ",1," + std::string(39, 'f'),
       {n39 + "|1|" + std::string(39, 'f')}},
      {"a long name drops its record, not the next",
       "dictlist\n" + long40 + ",1,a.vld\nB,2,b.vld",
       {"B|2|b.vld"}},
      {"a long file name drops its record",
       "dictlist\nA,1," + std::string(80, 'f') + "\nB,2,b.vld",
       {"B|2|b.vld"}},
      {"a long size keeps its place",
       "dictlist\nA," + digits + ",a.vld\nB,2,b.vld",
       {"A|4294967295|a.vld", "B|2|b.vld"}},
      {"a long header is no header", "dictlist" + std::string(40, 'x') + "\nA,1,a.vld", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Records(c.text), c.records) << c.what;
}

// A text over the limit is refused whole and not cut at the limit: the same record that was found
// at kCatalogueLimit bytes is gone one byte later.
TEST(CatalogueTest, TenThousandBytesAreTheLimit) {
  std::string text = "dictlist\nA,1,a.vld\n";
  // Line ends make no tokens, so the padding changes the length and nothing else.
  text.resize(kCatalogueLimit, '\n');
  EXPECT_EQ(Records(text).size(), 1u);
  text.push_back('\n');
  EXPECT_TRUE(Records(text).empty());
}

TEST(CatalogueTest, OnlyPlainFileNamesAreKept) {
  // Both kinds of slash, the drive colon, two dots in a row even inside a name, and control
  // characters, including 0x7F and the range from 0x80 that follows it.
  const std::vector<std::string> refused = {"../evil.vld",
                                            "..",
                                            ".",
                                            "a/b.vld",
                                            "a\\b.vld",
                                            "/etc/passwd",
                                            "\\windows\\x.vld",
                                            "C:evil.vld",
                                            "x..vld",
                                            "tab\there.vld",
                                            std::string("del\x7F.vld"),
                                            std::string("c1\x85.vld")};
  for (const std::string& file : refused)
    EXPECT_TRUE(Records("dictlist\nEvil,1," + file).empty()) << file;
  // A refused file name takes only its own record along; the next one is still read in step.
  EXPECT_EQ(Records("dictlist\nEvil,1,../x.vld\nGood,2,good.vld"),
            std::vector<std::string>{"Good|2|good.vld"});
  // The check must not be stricter than needed: blanks, a leading dot and letters above the
  // control range, such as U+00E7, are allowed.
  for (const char16_t* plain : {u"deutsch.vld", u"Norsk bokmal.vld", u".hidden", u"fran\u00E7ais.vld"})
    EXPECT_TRUE(IsPlainFileName(plain)) << Narrow(plain);
}

} // namespace
} // namespace verbalyn
