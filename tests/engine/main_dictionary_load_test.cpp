// Loading a main dictionary: from files, the sizing of the grouped tables, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/main_dictionary.h"
#include "tests/support/dictionary_image.h"
#include "tests/support/temp_dir.h"

namespace verbalyn {
namespace {

using testing::Block;
using testing::Bytes;
using testing::DictionaryHeader;
using testing::TempDir;
using testing::WorkedExample;

// Hands the dictionary a block made from the bytes together with their count, and passes its
// status on, so a test can load an image built in memory without writing a file.
unsigned short Adopt(MainDictionary& dictionary, const Bytes& bytes) {
  return dictionary.Adopt(Block(bytes), bytes.size());
}

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

TEST(MainDictionaryLoad, ReadsTheFileAndFindsItsParts) {
  TempDir dir;
  dir.Write("en.vld", WorkedExample());
  MainDictionary dictionary(dir.File16("en.vld").c_str());
  ASSERT_EQ(dictionary.Load(), SC_OK);
  EXPECT_EQ(dictionary.loaded, 1);
  // LetterStrings starts right behind LetterSets, so the distance between the two pointers is the
  // size of the first table.
  EXPECT_EQ(dictionary.LetterStrings - dictionary.LetterSets, 7);
  EXPECT_EQ(dictionary.NodeArea - dictionary.LetterSets, 14);
  // The parts add up to the whole file: 148 header bytes, 14 of tables and 30 of nodes make 192.
  EXPECT_EQ(dictionary.NodeAreaSize(), 30u);
  EXPECT_EQ(dictionary.Lookup(U("cado")), 1);
}

TEST(MainDictionaryLoad, MissingFileAndUnusablePathsAreRefused) {
  TempDir dir;
  MainDictionary missing(dir.File16("missing.vld").c_str());
  EXPECT_EQ(missing.Load(), SC_ERR_MAIN_DICT);
  EXPECT_EQ(missing.loaded, 0);
  EXPECT_EQ(missing.NodeArea, nullptr);

  // A directory exists but cannot be read as a file, so a path that names something is not enough
  // for Load to succeed.
  MainDictionary directory(testing::Utf16(dir.path()).c_str());
  EXPECT_EQ(directory.Load(), SC_ERR_MAIN_DICT);

  // 259 units fit with the terminator; 260 do not, and truncating would name another file.
  const std::u16string longest(259, u'x');
  MainDictionary fits(longest.c_str());
  EXPECT_EQ(std::u16string(fits.path), longest);
  const std::u16string tooLong(260, u'x');
  MainDictionary refused(tooLong.c_str());
  // A path that does not fit leaves the stored one empty instead of cut off, and Load then reports
  // the same error as for a missing file.
  EXPECT_EQ(refused.path[0], 0);
  EXPECT_EQ(refused.Load(), SC_ERR_MAIN_DICT);

  // D800 is a high surrogate and needs a low one behind it; the letter n follows instead, so the
  // name is not valid UTF-16 and has no UTF-8 form.
  MainDictionary unpaired(u"bad\xD800name.vld");
  EXPECT_EQ(unpaired.Load(), SC_ERR_MAIN_DICT);
}

TEST(MainDictionaryLoad, NonAsciiPathsReachTheHostFile) {
  TempDir dir;
  // The bytes C3 A7 are one c with cedilla in UTF-8. The literal is split because a hex escape
  // takes in every hex digit that follows, and the a of "ais" is one.
  dir.Write("fran\xC3\xA7"
            "ais.vld",
            WorkedExample());
  MainDictionary dictionary(dir.File16("fran\xC3\xA7"
                                       "ais.vld")
                                .c_str());
  EXPECT_EQ(dictionary.Load(), SC_OK);
}

TEST(MainDictionaryLoad, TheMagicIsNotLookedAt) {
  Bytes file = WorkedExample();
  file[0] = 'X';
  file[4] = 'Y';
  MainDictionary dictionary(u"x.vld");
  ASSERT_EQ(Adopt(dictionary, file), SC_OK);
  EXPECT_EQ(dictionary.Lookup(U("quiet")), 1);
}

TEST(MainDictionaryLoad, GroupedTableSizes) {
  // G = 0: LetterSets is one byte, so LetterStrings begins at file offset 149.
  Bytes empty = DictionaryHeader();
  // One zero byte for each of the two tables, then the root: header 0 and the field 80 00, which
  // refers to set 0. A table without groups has no such set.
  empty.insert(empty.end(), {0x00, 0x00, 0x00, 0x80, 0x00});
  MainDictionary dictionary(u"x.vld");
  ASSERT_EQ(Adopt(dictionary, empty), SC_OK);
  EXPECT_EQ(dictionary.LetterStrings - dictionary.LetterSets, 1);
  EXPECT_EQ(dictionary.Lookup(U("a")), 0); // the root names no entry: nothing is found

  // Widths 1 and 3 holding 5 and 2 entries: 1 + 6 + 5 + 6 = 18 bytes.
  const Bytes table = {0x02, 1, 3, 5, 0, 2, 0, 'a', 'b', 'c', 'd', 'e', 'x', 'y', 'z', 'u', 'v', 'w'};
  Bytes file = DictionaryHeader();
  file.insert(file.end(), table.begin(), table.end());
  file.insert(file.end(), {0x00, 0x00, 0x80, 0x00});
  // The same object takes a second block with no Unload between; the pointers read below must
  // belong to the new one.
  ASSERT_EQ(Adopt(dictionary, file), SC_OK);
  EXPECT_EQ(dictionary.LetterStrings - dictionary.LetterSets, 18);
  const auto* sets = dictionary.LetterSets;
  // The entries start behind the group count, the widths and the 16-bit counts, at byte 1 + 2 + 4
  // = 7. The first group holds entries 0 to 4, one byte each, so entry 4 is at 7 + 4 = 11.
  const auto fourth = MainDictionary::GroupEntry(sets, 4);
  EXPECT_EQ(fourth.bytes - sets, 11);
  EXPECT_EQ(fourth.width, 1u);
  // Numbering runs on across groups: entry 5 is the first of width 3 and starts where the five
  // single bytes end, at 7 + 5 = 12. Entry 6 is three bytes on, at 15.
  const auto fifth = MainDictionary::GroupEntry(sets, 5);
  EXPECT_EQ(fifth.bytes - sets, 12);
  EXPECT_EQ(fifth.width, 3u);
  EXPECT_EQ(MainDictionary::GroupEntry(sets, 6).bytes - sets, 15);
  // The counts add up to seven entries, 0 to 6, so 7 is the first index past the table and gets a
  // null pointer.
  EXPECT_EQ(MainDictionary::GroupEntry(sets, 7).bytes, nullptr);
  EXPECT_EQ(MainDictionary::GroupEntry(sets, 0x7FFF).bytes, nullptr);
}

TEST(MainDictionaryLoad, RefusesFilesWhosePartsDoNotFit) {
  struct Case {
    const char* what;
    Bytes tail; // bytes after the 148-byte header
  };
  // Each tail breaks off or overstates one part. For "entries past the end", one group of width 2
  // claims four entries, which need eight bytes, and only two are there.
  const Case cases[] = {
      {"no tables at all", {}},
      {"no LetterStrings", {0x00}},
      {"no root", {0x00, 0x00}},
      {"root without its first-letter field", {0x00, 0x00, 0x00, 0x80}},
      {"root skipping past the end", {0x00, 0x00, 0x20, 0x00, 0x80, 0x00}},
      {"group widths cut short", {0x02, 0x01}},
      {"group counts cut short", {0x01, 0x01, 0x05}},
      {"entries past the end", {0x01, 0x02, 0x04, 0x00, 'a', 'b'}},
      {"LetterStrings past the end", {0x00, 0x01, 0x09, 0x01, 0x00, 'a'}},
      {"root offsets past the end",
       {0x01, 0x03, 0x01, 0x00, 'a', 'b', 'c', 0x00, 0x00, 0x80, 0x00, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Bytes file = DictionaryHeader();
    file.insert(file.end(), c.tail.begin(), c.tail.end());
    MainDictionary dictionary(u"x.vld");
    EXPECT_EQ(Adopt(dictionary, file), SC_ERR_MAIN_DICT) << c.what;
    EXPECT_EQ(dictionary.loaded, 0) << c.what;
    // A refused block must leave nothing behind to walk, so a lookup after the failure still
    // answers "not found".
    EXPECT_EQ(dictionary.Lookup(U("a")), 0) << c.what;
  }
  MainDictionary shortFile(u"x.vld");
  // One byte short of the header, so the tables would begin behind the end of the block.
  EXPECT_EQ(Adopt(shortFile, Bytes(147, 0)), SC_ERR_MAIN_DICT);
}

TEST(MainDictionaryLoad, EveryTruncationIsRefusedOrSafe) {
  const Bytes whole = WorkedExample();
  for (std::size_t length = 0; length < whole.size(); ++length) {
    MainDictionary dictionary(u"x.vld");
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    // Some cuts are accepted, since a node deeper in the tree may be incomplete in a file that
    // loads. Those are walked with the example's words, which lead into the parts that may be
    // missing.
    if (Adopt(dictionary, cut) == SC_OK) {
      for (const char* word : testing::kWorkedExampleWords)
        dictionary.Lookup(U(word)); // must stay inside the block; ASan watches
    }
  }
}

TEST(MainDictionaryLoad, UnloadLeavesNothingToFind) {
  MainDictionary dictionary(u"x.vld");
  EXPECT_EQ(dictionary.Lookup(U("ab")), 0); // before any load
  ASSERT_EQ(Adopt(dictionary, WorkedExample()), SC_OK);
  dictionary.Unload();
  EXPECT_EQ(dictionary.loaded, 0);
  EXPECT_EQ(dictionary.NodeArea, nullptr);
  EXPECT_EQ(dictionary.Lookup(U("ab")), 0);
  dictionary.Unload(); // twice is harmless; so is the destructor after it
  ASSERT_EQ(Adopt(dictionary, WorkedExample()), SC_OK);
  EXPECT_EQ(dictionary.Lookup(U("ab")), 1);
}

} // namespace
} // namespace verbalyn
