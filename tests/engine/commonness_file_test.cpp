// The commonness side file: what is written reads back word for word, and a file made for
// another dictionary, or damaged, is refused and leaves the table empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/commonness_file.h"
#include "engine/dictionary_walker.h"
#include "tests/engine/small_dictionary.h"
#include "tests/support/temp_dir.h"

namespace verbalyn {
namespace {

using Status = CommonnessTable::Status;
using Bytes = std::vector<std::uint8_t>;
using testing::SmallDictionary;
using testing::TempDir;

// Seven words: an odd count, so the last byte holds one level and a spare nibble.
const std::vector<std::string> kWords = {"cat", "cats", "dog", "Paris", "zebra", "apple", "don't"};

// The total is what Load and Adopt take as their word count. A walk that fails is reported but
// doesn't stop the test, so the number returned then covers just the words reached before the
// failure.
std::uint32_t WordCount(const MainDictionary& dictionary) {
  std::uint32_t count = 0;
  EXPECT_TRUE(ForEachWord(dictionary, [&](std::string_view) { ++count; }));
  return count;
}

// A level for every word, all of them different where the count allows.
Bytes SomeLevels(std::uint32_t count) {
  Bytes levels;
  // Stepping by 3 around the range 0 to 10 gives seven words the levels 1, 4, 7, 10, 2, 5, 8. Word
  // 0 gets 1 and not 0, so a later Level(0) of 0 shows that a table is empty.
  for (std::uint32_t i = 0; i < count; ++i)
    levels.push_back(static_cast<std::uint8_t>((i * 3 + 1) % (kMaxCommonnessLevel + 1)));
  return levels;
}

TEST(CommonnessFile, Crc32IsTheStandardOne) {
  const std::string check = "123456789";
  // 0xCBF43926 is the published check value of CRC-32 for these nine digits, so another
  // polynomial, bit order or final inversion would fail here.
  EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
  // With no input the starting value and the final inversion cancel out, which leaves 0.
  EXPECT_EQ(Crc32({}), 0u);
}

TEST(CommonnessFile, LevelsStandForTheScowlSizes) {
  EXPECT_EQ(CommonnessLevelOfSize(10), 1u);
  EXPECT_EQ(CommonnessLevelOfSize(55), 6u);
  // Sizes off the scale are not rounded to a neighbour: 15 gets 0, as do 0 and anything above 95.
  EXPECT_EQ(CommonnessLevelOfSize(95), 10u);
  for (const unsigned size : {0u, 5u, 15u, 96u, 100u})
    EXPECT_EQ(CommonnessLevelOfSize(size), 0u) << size;
}

TEST(CommonnessFile, SideFileNameReplacesOrAppends) {
  // Just a lower-case ".vld" at the end is replaced, even when it is the whole name. Any other
  // name, "words.VLD" and the dotless "vld" included, keeps all its letters and gets ".vlc"
  // appended.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"dir/english.vld", u"dir/english.vlc"},
      {u"English.vld", u"English.vlc"},
      {u"words", u"words.vlc"},
      {u"words.VLD", u"words.VLD.vlc"},
      {u".vld", u".vlc"},
      {u"vld", u"vld.vlc"},
  };
  for (const auto& [vld, vlc] : cases)
    EXPECT_EQ(CommonnessFilePath(vld), vlc);
  EXPECT_EQ(CommonnessFilePath(std::string_view("a/b.vld")), "a/b.vlc");
}

TEST(CommonnessFile, WrittenLevelsReadBackFromTheFileBesideTheDictionary) {
  const auto dictionary = SmallDictionary(kWords);
  const std::uint32_t count = WordCount(*dictionary);
  ASSERT_EQ(count, kWords.size());
  const Bytes levels = SomeLevels(count);
  const Bytes file = BuildCommonnessFile(dictionary->Image(), levels);
  // Two levels share a byte, so seven need four bytes, the last one half used.
  EXPECT_EQ(file.size(), kCommonnessHeaderSize + 4);

  TempDir dir;
  // Load is given the dictionary's path and works out the side file's name itself. No en.vld is
  // ever written here: the dictionary's bytes come from the image passed in.
  dir.Write("en.vlc", file);
  CommonnessTable table;
  EXPECT_EQ(table.Level(0), 0u);
  ASSERT_EQ(table.Load(dir.File16("en.vld").c_str(), dictionary->Image(), count), Status::Loaded);
  EXPECT_TRUE(table.IsLoaded());
  for (std::uint32_t i = 0; i < count; ++i)
    EXPECT_EQ(table.Level(i), levels[i]) << "word " << i;
  // Index 7 would fall into the spare nibble of the last byte, so the limit has to be the word
  // count and not the number of bytes. Any index past the end answers 0.
  EXPECT_EQ(table.Level(count), 0u);
  EXPECT_EQ(table.Level(UINT32_MAX), 0u);

  // Adopt runs on bytes already in memory and must give the same levels as Load does through the
  // file.
  CommonnessTable adopted;
  ASSERT_EQ(adopted.Adopt(file, dictionary->Image(), count), Status::Loaded);
  for (std::uint32_t i = 0; i < count; ++i)
    EXPECT_EQ(adopted.Level(i), levels[i]) << "word " << i;

  table.Clear();
  EXPECT_FALSE(table.IsLoaded());
  // Word 1 had level 4 before, so the 0 comes from Clear.
  EXPECT_EQ(table.Level(1), 0u);
}

TEST(CommonnessFile, MissingAndUnreadableFilesAreTold) {
  const auto dictionary = SmallDictionary(kWords);
  TempDir dir;
  CommonnessTable table;
  EXPECT_EQ(table.Load(dir.File16("en.vld").c_str(), dictionary->Image(), 7), Status::Missing);
  // A directory of that name exists but can't be read as a file, which must be told apart from
  // having no side file at all.
  std::filesystem::create_directory(dir.File("en.vlc"));
  EXPECT_EQ(table.Load(dir.File16("en.vld").c_str(), dictionary->Image(), 7), Status::Unreadable);
  EXPECT_FALSE(table.IsLoaded());
  // The side file's name would not fit a path, so there can be none.
  const std::u16string longest(259, u'x');
  // The name has no ".vld" to replace, so the suffix would take it from 259 to 263 characters.
  EXPECT_EQ(table.Load(longest.c_str(), dictionary->Image(), 7), Status::Missing);
}

TEST(CommonnessFile, FileOfAnotherDictionaryIsForeign) {
  const auto dictionary = SmallDictionary(kWords);
  const std::uint32_t count = WordCount(*dictionary);
  // One letter changed: the same size and word count, only the CRC tells them apart.
  std::vector<std::string> changed = kWords;
  changed[2] = "dot";
  const auto twin = SmallDictionary(changed);
  // If the sizes differed, the twin could be refused for its size and the CRC would go untested,
  // so the test stops here.
  ASSERT_EQ(twin->ImageSize(), dictionary->ImageSize());
  const auto other = SmallDictionary({"one", "two", "three"});

  const Bytes file = BuildCommonnessFile(dictionary->Image(), SomeLevels(count));
  CommonnessTable table;
  // The table is filled first so that the next refusal also shows that a failed Adopt drops the
  // levels held before: word 0 goes from 1 to 0.
  ASSERT_EQ(table.Adopt(file, dictionary->Image(), count), Status::Loaded);
  EXPECT_EQ(table.Adopt(file, twin->Image(), count), Status::Foreign);
  EXPECT_FALSE(table.IsLoaded());
  EXPECT_EQ(table.Level(0), 0u);
  EXPECT_EQ(table.Adopt(file, other->Image(), 3), Status::Foreign);
  // The right image is not enough: the word count must match too, here 8 against the 7 in the
  // file.
  EXPECT_EQ(table.Adopt(file, dictionary->Image(), count + 1), Status::Foreign);

  TempDir dir;
  dir.Write("en.vlc", BuildCommonnessFile(other->Image(), SomeLevels(3)));
  EXPECT_EQ(table.Load(dir.File16("en.vld").c_str(), dictionary->Image(), count), Status::Foreign);
}

TEST(CommonnessFile, DamagedHeaderLevelsOrLengthAreRefused) {
  const auto dictionary = SmallDictionary(kWords);
  const std::uint32_t count = WordCount(*dictionary);
  const Bytes good = BuildCommonnessFile(dictionary->Image(), SomeLevels(count));
  struct Case {
    const char* name;
    void (*damage)(Bytes&);
  };
  // Each entry breaks one rule of a good file. In the level cases, 0x0B gives word 0 level 11, and
  // 0xF1 gives word 2 a valid 1 but word 3 level 15. The last byte holds word 6 in its low nibble,
  // so setting 0x10 touches the unused half and leaves that word's level valid.
  const Case cases[] = {
      {"magic", [](Bytes& f) { f[0] = 'X'; }},
      {"version 2", [](Bytes& f) { f[4] = 2; }},
      {"version 0", [](Bytes& f) { f[4] = 0; }},
      {"reserved after the version", [](Bytes& f) { f[7] = 1; }},
      {"reserved after the count", [](Bytes& f) { f[23] = 1; }},
      {"a byte short", [](Bytes& f) { f.pop_back(); }},
      {"a byte over", [](Bytes& f) { f.push_back(0); }},
      {"header only", [](Bytes& f) { f.resize(kCommonnessHeaderSize); }},
      {"shorter than a header", [](Bytes& f) { f.resize(kCommonnessHeaderSize - 1); }},
      {"empty", [](Bytes& f) { f.clear(); }},
      {"level 11 in a low nibble", [](Bytes& f) { f[kCommonnessHeaderSize] = 0x0B; }},
      {"level 15 in a high nibble", [](Bytes& f) { f[kCommonnessHeaderSize + 1] = 0xF1; }},
      {"the spare nibble set", [](Bytes& f) { f.back() |= 0x10; }},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh copy, so one damage can't hide behind another.
    Bytes file = good;
    c.damage(file);
    CommonnessTable table;
    EXPECT_EQ(table.Adopt(file, dictionary->Image(), count), Status::Damaged) << c.name;
    EXPECT_EQ(table.Level(0), 0u) << c.name;
  }

  // A huge file is refused by its size alone.
  TempDir dir;
  dir.Write("en.vlc", good);
  // Growing the file keeps its good header and levels at the front and fills the rest with zeros,
  // to one byte more than the largest side file can have.
  std::filesystem::resize_file(dir.File("en.vlc"), kCommonnessHeaderSize + kMaxCommonnessLevelBytes + 1);
  CommonnessTable table;
  EXPECT_EQ(table.Load(dir.File16("en.vld").c_str(), dictionary->Image(), count), Status::Damaged);
}

TEST(CommonnessFile, BytesAreLaidOutAsDocumented) {
  const auto dictionary = SmallDictionary({"ab", "cd", "ef", "gh"});
  // Words 0 and 1 pack into 10 | 1 << 4 = 0x1A, words 2 and 3 into 0 | 7 << 4 = 0x70. Unequal
  // neighbours make swapped nibbles show.
  const Bytes file = BuildCommonnessFile(dictionary->Image(), Bytes{10, 1, 0, 7});
  // Puts the number together byte by byte, lowest first, so the check holds whatever the byte
  // order of the machine.
  const auto u32 = [&](std::size_t at) {
    return std::uint32_t{file[at]} | std::uint32_t{file[at + 1]} << 8 | std::uint32_t{file[at + 2]} << 16 |
           std::uint32_t{file[at + 3]} << 24;
  };
  ASSERT_EQ(file.size(), kCommonnessHeaderSize + 2);
  // The length is given because the expected bytes contain NULs, at which a plain literal would
  // end.
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), std::string("VQDC\x01\0\0\0", 8));
  EXPECT_EQ(u32(8), dictionary->ImageSize());
  EXPECT_EQ(u32(12), Crc32(dictionary->Image()));
  EXPECT_EQ(u32(16), 4u);
  EXPECT_EQ(u32(20), 0u);
  // An even-numbered word in the low nibble.
  EXPECT_EQ(file[kCommonnessHeaderSize], 0x1A);
  EXPECT_EQ(file[kCommonnessHeaderSize + 1], 0x70);
}

} // namespace
} // namespace verbalyn
