// The exported SC_ calls: the states of a handle, result codes, and dictionary validation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/spell_engine.h"
#include "engine/verbalyn_engine.h"
#include "tests/support/dictionary_image.h"
#include "tests/support/temp_dir.h"

namespace verbalyn {
namespace {

using testing::TempDir;

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// Gives each test a fresh engine with no main dictionary, so a word is known only through the
// lists the test fills. TearDown runs before the members are destroyed, so an engine that saves
// its user dictionary on closing still finds the directory. Tests that close the handle themselves
// rely on SC_SpellClose setting it to null, which makes the second close harmless.
struct EngineTest : ::testing::Test {
  TempDir dir;
  void* handle = nullptr;
  // The error kind the checker reports for `text`.
  unsigned short KindOf(const char* text) {
    char proposal[256];
    // Clears the fields not set below, so errorKind starts from zero and nothing is left over from
    // an earlier call.
    SCB scb{};
    scb.text = text;
    scb.proposal = proposal;
    SC_SpellCheckBuffer(handle, &scb);
    return scb.errorKind;
  }
  void SetUp() override {
    // A failure here skips the test body, but TearDown still runs and may then close a null
    // handle.
    ASSERT_EQ(SC_SpellInit(&handle), SC_OK);
    ASSERT_NE(handle, nullptr);
  }
  void TearDown() override { SC_SpellClose(&handle); }
  // The handle is the engine object itself, which lets tests look at state the exported calls
  // don't report.
  SpellEngine& engine() { return *static_cast<SpellEngine*>(handle); }
};

TEST_F(EngineTest, CreatedWithListsAndNothingElse) {
  EXPECT_EQ(engine().mainDictionary, nullptr);
  ASSERT_NE(engine().userDictionary, nullptr);
  // A new engine has a user dictionary that takes words but is bound to no file.
  EXPECT_EQ(engine().userDictionary->Path(), nullptr);
  EXPECT_NE(engine().skipList, nullptr);
  EXPECT_NE(engine().replaceList, nullptr);
  EXPECT_EQ(engine().options, 0u);
  SC_SpellOptions(handle, SC_OPT_DEFAULT | SC_OPT_IGNORE_INTERNET);
  // Compared as a number, because callers pass these bits through the exported interface and a
  // renumbered flag must show up.
  EXPECT_EQ(engine().options, 0x0801u);
  SC_SpellClose(&handle);
  EXPECT_EQ(handle, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(EngineTest, UserDictionaryWithoutAFile) {
  EXPECT_EQ(KindOf("zorbl"), SCB_WORD_NOT_FOUND);
  EXPECT_EQ(SC_SpellAddUdr(handle, U("zorbl")), SC_OK);
  // An entry in small letters also covers its capitalised form.
  EXPECT_EQ(KindOf("Zorbl zorbl"), SCB_NO_ERROR);
  EXPECT_EQ(SC_SpellCloseUdr(handle, 0), SC_ERR_FILE); // nowhere to save it: kept
  EXPECT_EQ(engine().FindInUserDictionary(U("zorbl")), 1);
  EXPECT_EQ(SC_SpellCloseUdr(handle, 1), SC_OK); // dropped
  EXPECT_EQ(engine().userDictionary, nullptr);
  EXPECT_EQ(KindOf("zorbl"), SCB_WORD_NOT_FOUND);
  // Once dropped, the list is gone rather than empty, and neither adding a word nor opening a file
  // brings it back. Closing again is no error.
  EXPECT_EQ(SC_SpellAddUdr(handle, U("zorbl")), SC_ERR_NO_LIST);
  EXPECT_EQ(SC_SpellOpenUdr(handle, dir.File16("user.udr").c_str()), SC_ERR_NO_LIST);
  EXPECT_EQ(SC_SpellCloseUdr(handle, 0), SC_OK);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(EngineTest, UserDictionaryBoundToAFile) {
  dir.Write("user.udr", std::string("apple\r\n"));
  const std::u16string path = dir.File16("user.udr");
  ASSERT_EQ(SC_SpellOpenUdr(handle, path.c_str()), SC_OK);
  EXPECT_EQ(SC_SpellAddUdr(handle, U("kiwi")), SC_OK);
  EXPECT_EQ(SC_SpellCloseUdr(handle, 0), SC_OK);
  // The save keeps the word read from the file and puts the new one after it, each ending in CR
  // LF.
  EXPECT_EQ(dir.Read("user.udr"), "apple\r\nkiwi\r\n");
  EXPECT_EQ(SC_SpellAddUdr(handle, U("mango")), SC_ERR_NO_LIST);
}

TEST_F(EngineTest, CloseSavesAUserDictionaryNeverClosed) {
  const std::u16string path = dir.File16("user.udr");
  // The file doesn't exist yet, which is no error as long as its directory does.
  ASSERT_EQ(SC_SpellOpenUdr(handle, path.c_str()), SC_OK);
  ASSERT_EQ(SC_SpellAddUdr(handle, U("kiwi")), SC_OK);
  SC_SpellClose(&handle);
  EXPECT_EQ(dir.Read("user.udr"), "kiwi\r\n");
}

TEST_F(EngineTest, OpenUdrKeepsThePathWhenTheFileCannotBeOpened) {
  // The directory is never made, so both the open and the later save must fail. The path and the
  // words survive each failure, and just a close with 1 gives them up, which also leaves TearDown
  // nothing to save.
  const std::u16string path = dir.File16("missing/user.udr");
  EXPECT_EQ(SC_SpellOpenUdr(handle, path.c_str()), SC_ERR_FILE);
  EXPECT_EQ(std::u16string(engine().userDictionary->Path()), path);
  EXPECT_EQ(SC_SpellAddUdr(handle, U("word")), SC_OK);
  EXPECT_EQ(SC_SpellCloseUdr(handle, 0), SC_ERR_FILE);
  EXPECT_EQ(SC_SpellCloseUdr(handle, 1), SC_OK);
}

TEST_F(EngineTest, MainDictionaryOpenAndClose) {
  EXPECT_EQ(SC_SpellOpenMdr(handle, dir.File16("missing.vld").c_str()), SC_ERR_MAIN_DICT);
  // A failed open leaves no half-loaded dictionary behind, and closing when there is none
  // succeeds.
  EXPECT_EQ(engine().mainDictionary, nullptr);
  EXPECT_EQ(SC_SpellCloseMdr(handle), SC_OK);
  dir.Write("example.vld", testing::WorkedExample());
  ASSERT_EQ(SC_SpellOpenMdr(handle, dir.File16("example.vld").c_str()), SC_OK);
  ASSERT_NE(engine().mainDictionary, nullptr);
  EXPECT_EQ(engine().mainDictionary->Lookup(U("cabs")), 1);
  // A second open replaces the first.
  ASSERT_EQ(SC_SpellOpenMdr(handle, dir.File16("example.vld").c_str()), SC_OK);
  // One close is enough after two opens: they don't stack.
  EXPECT_EQ(SC_SpellCloseMdr(handle), SC_OK);
  EXPECT_EQ(engine().mainDictionary, nullptr);
  EXPECT_EQ(SC_SpellCloseMdr(handle), SC_OK);
}

TEST_F(EngineTest, SkipAndReplaceListsAndTheirFlush) {
  EXPECT_EQ(SC_SpellAddSkip(handle, U("zorbl")), SC_OK);
  EXPECT_EQ(SC_SpellAddReplace(handle, U("teh"), U("the")), SC_OK);
  // A second pair for the same word is accepted but doesn't win: the lookup below still finds
  // "the", not "ten", and carries the capital of "Teh" over to it.
  EXPECT_EQ(SC_SpellAddReplace(handle, U("teh"), U("ten")), SC_OK);
  // This pair of 50 and 33 letters is turned down with the list-full code although just two short
  // pairs were added before it.
  EXPECT_EQ(SC_SpellAddReplace(handle, U(std::string(50, 'a').c_str()), U(std::string(33, 'b').c_str())),
            SC_ERR_LIST_FULL);
  unsigned char out[SpellEngine::kCandidateRoom] = {};
  EXPECT_EQ(engine().FindReplacement(U("Teh"), out), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "The");
  EXPECT_EQ(engine().FindInSkipList(U("zorbl")), 1);

  // A word in the user dictionary is the control: the flush must empty the skip and replace lists
  // and leave this one alone.
  ASSERT_EQ(SC_SpellAddUdr(handle, U("kept")), SC_OK);
  EXPECT_EQ(KindOf("zorbl kept"), SCB_NO_ERROR);
  EXPECT_EQ(KindOf("teh"), SCB_AUTO_REPLACE);
  SC_SpellFlushLists(handle);
  EXPECT_EQ(KindOf("zorbl"), SCB_WORD_NOT_FOUND);
  EXPECT_EQ(KindOf("teh"), SCB_WORD_NOT_FOUND);
  EXPECT_EQ(KindOf("kept"), SCB_NO_ERROR);
  // The flushed list still exists and takes the same word again.
  EXPECT_EQ(SC_SpellAddSkip(handle, U("zorbl")), SC_OK);
  EXPECT_EQ(KindOf("zorbl"), SCB_NO_ERROR);
}

TEST(EngineInterface, NullHandlesAndPointers) {
  SC_SpellOptions(nullptr, 7);
  // Both forms must do nothing: no pointer to a handle at all, and a pointer to a handle that is
  // null.
  SC_SpellClose(nullptr);
  void* handle = nullptr;
  SC_SpellClose(&handle);
  EXPECT_EQ(handle, nullptr);
  char text[32] = "teh";
  EXPECT_EQ(SC_SpellSuggest(nullptr, text), 0);
  // With no engine the caller's buffer must stay as it was.
  EXPECT_STREQ(text, "teh");
}

TEST(EngineInterface, IsValidDictionaryLooksAtTheMagicAlone) {
  TempDir dir;
  // Five bytes decide: the four letters in capitals and a zero after them. The letters alone are
  // too short, and what follows the fifth byte doesn't matter. Lengths are spelled out because the
  // strings contain NULs.
  struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {std::string("VQDX\0", 5), true},
      {std::string("VQDX\0garbage behind", 19), true},
      {std::string("VQDX\1", 5), false},
      {std::string("VQDX"), false},
      {std::string("VQD"), false},
      {std::string("vqdx\0", 5), false},
      {std::string(), false},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "file" + std::to_string(n++) + ".vld";
    dir.Write(name, c.bytes);
    EXPECT_EQ(SC_IsValidDictionary(dir.File16(name).c_str()), c.valid) << name;
  }
  EXPECT_TRUE(SC_IsValidDictionary(dir.File16("file0.vld").c_str()));
  dir.Write("example.vld", testing::WorkedExample());
  EXPECT_TRUE(SC_IsValidDictionary(dir.File16("example.vld").c_str()));
  EXPECT_FALSE(SC_IsValidDictionary(dir.File16("missing.vld").c_str()));
  EXPECT_FALSE(SC_IsValidDictionary(dir.File16("").c_str()));
  EXPECT_FALSE(SC_IsValidDictionary(nullptr));
  // Asking about a file that isn't there must not create it.
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing.vld")));
}

} // namespace
} // namespace verbalyn
