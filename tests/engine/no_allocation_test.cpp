// Checking and suggesting allocate nothing: this test binary counts every operator new while
// the engine checks a text and gives both suggesters' suggestions for each reported word.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine/spell_engine.h"
#include "engine/verbalyn_engine.h"
#include "tests/engine/small_dictionary.h"

namespace {
// Set just around the measured loop, so that what the test framework and the setup allocate is not
// counted.
bool counting = false;
long allocations = 0;
} // namespace

// The replacements pair malloc with free throughout, which the compiler cannot see.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (counting)
    ++allocations;
  // malloc may answer a request for zero bytes with null, which would look like a failure here;
  // operator new has to return a real pointer even then, so it asks for at least one byte.
  if (void* block = std::malloc(size ? size : 1))
    return block;
  throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array allocation is counted
// once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting)
    ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace verbalyn {
namespace {

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

TEST(NoAllocation, WhileCheckingAndSuggesting) {
  void* handle = nullptr;
  ASSERT_EQ(SC_SpellInit(&handle), SC_OK);
  auto& engine = *static_cast<SpellEngine*>(handle);
  engine.mainDictionary =
      testing::SmallDictionary({"the", "cat", "sat", "on", "a", "mat", "well", "known", "lot"});
  ASSERT_EQ(SC_SpellAddUdr(handle, U("Paris")), SC_OK);
  ASSERT_EQ(SC_SpellAddSkip(handle, U("zorbl")), SC_OK);
  ASSERT_EQ(SC_SpellAddReplace(handle, U("teh"), U("the")), SC_OK);
  SC_SpellOptions(handle, SC_OPT_DEFAULT | SC_OPT_IGNORE_ROMAN | SC_OPT_IGNORE_INTERNET);
  const std::string text = "Teh cat sat on teh mat. paris, PARIS zorbl alot well-knwn i, xiv www.x.org caat. "
                           "MCDONALD Satt on a mat-like thing.";
  char proposal[256];
  SCB scb{};
  scb.text = text.c_str();
  scb.proposal = proposal;
  long reports = 0, suggestions = 0, ranked = 0;
  // The ranked suggester counts the dictionary's words at its first call, which allocates.
  char list[512];
  ASSERT_GT(SC_SpellSuggestRanked(handle, "teh", list, sizeof list, 6), 0);
  counting = true;
  // Each round checks the text from scb.text on, handles one reported word, and moves the start
  // behind the reported token until no error is left.
  for (;;) {
    SC_SpellCheckBuffer(handle, &scb);
    if (scb.errorKind == SCB_NO_ERROR)
      break;
    ++reports;
    // The zeros behind the copied letters terminate the word.
    char word[256] = {};
    std::memcpy(word, scb.text + scb.errorOffset, scb.wordLength);
    // Runs before the loop below, which empties the word.
    ranked += SC_SpellSuggestRanked(handle, word, list, sizeof list, SC_MAX_RANKED_SUGGESTIONS);
    while (SC_SpellSuggest(handle, word) == 1) {
      ++suggestions;
      // The first call passes the reported word; an emptied one asks for the next suggestion for
      // that same word.
      word[0] = 0;
    }
    scb.text += scb.errorOffset + scb.tokenLength;
  }
  // Stops before the expectations, which may allocate themselves.
  counting = false;
  EXPECT_EQ(allocations, 0);
  // Without these lower bounds the test would also pass if nothing were reported or suggested,
  // because then nothing would be allocated either.
  EXPECT_GE(reports, 8);
  EXPECT_GE(suggestions, 10);
  EXPECT_GE(ranked, 5);
  SC_SpellClose(&handle);
}

} // namespace
} // namespace verbalyn
