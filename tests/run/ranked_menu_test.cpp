// The correction menu with "Best suggestions first" ticked and without: the same menu around the
// ranked call's six in its order, or around the generator's, each compared with what the engine
// itself answers for the word on the run's dictionaries.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/dictionary_builder.h"
#include "run/spell_run.h"
#include "tests/run/run_fixture.h"

namespace verbalyn {
namespace {

using testing::Narrow;

// Eleven words one letter from "zat", in the sorted order the dictionary is built from: more
// than the menu shows.
const std::vector<std::string> kManyWords = {"bat", "cat", "eat", "fat", "hat", "hello",
                                             "mat", "oat", "pat", "rat", "sat", "vat"};

class RankedMenuTest : public testing::RunTest {
protected:
  RankedMenuTest() { DataDirectory().Write("many.vld", BuildMainDictionary(kManyWords).image); }

  void UseMainDictionary(const char* file) {
    StringCchCopyW(settings_.MainDictionaryPath(), kPathCapacity, DataDirectory().File16(file).c_str());
  }

  // What the engine answers for `word` on the run's dictionaries and options: the ranked call's
  // list, or the generator's first six distinct suggestions.
  enum class Order { Generated, Ranked };
  std::vector<std::string> Reference(const std::string& word, Order order) {
    const SpellRun run(settings_, app_);
    void* engine = nullptr;
    EXPECT_EQ(SC_SpellInit(&engine), SC_OK);
    SC_SpellOptions(engine, static_cast<long>(run.options));
    EXPECT_EQ(SC_SpellOpenMdr(engine, run.mainDictPath.c_str()), SC_OK);
    SC_SpellOpenUdr(engine, run.userDictPath.c_str());
    std::vector<std::string> list;
    if (order == Order::Ranked) {
      char buffer[kMaxSuggestions * 260] = {};
      const int count = SC_SpellSuggestRanked(engine, word.c_str(), buffer, static_cast<int>(sizeof buffer),
                                              kMaxSuggestions);
      for (const char* next = buffer; static_cast<int>(list.size()) < count; next += list.back().size() + 1)
        list.emplace_back(next);
    } else {
      char buffer[260] = {};
      word.copy(buffer, sizeof buffer - 1);
      while (static_cast<int>(list.size()) < kMaxSuggestions && SC_SpellSuggest(engine, buffer) != 0) {
        if (std::find(list.begin(), list.end(), buffer) == list.end())
          list.emplace_back(buffer);
        buffer[0] = 0;
      }
    }
    SC_SpellCloseUdr(engine, 1);
    SC_SpellClose(&engine);
    return list;
  }

  // The correction menu as it is laid out around `suggestions`.
  static std::vector<std::string> Menu(const std::string& word, const std::vector<std::string>& suggestions) {
    std::vector<std::string> menu = {"[" + word + "]", "-"};
    menu.insert(menu.end(), suggestions.begin(), suggestions.end());
    if (suggestions.empty())
      menu.push_back("[<No Suggestions>]");
    menu.push_back("-");
    if (suggestions.size() <= 3)
      menu.insert(menu.end(), {"Ignore", "Ignore All", "Add to Dictionary"});
    else
      menu.push_back("Menu");
    menu.push_back("Cancel");
    return menu;
  }

  // The menu a check of the text `word` shows, dismissed.
  std::vector<std::string> MenuOf(const std::string& word) {
    OpenApplication(testing::Utf16(word));
    menus_.clear();
    ChooseNext("");
    SpellRun run(settings_, app_);
    EXPECT_EQ(run.Run(edit_), 1);
    EXPECT_EQ(menus_.size(), 1u);
    return menus_.empty() ? std::vector<std::string>{} : menus_[0];
  }
};

TEST_F(RankedMenuTest, TheMenuShowsTheListOfTheChosenSource) {
  struct Case {
    const char* word;
    const char* dictionary;
    std::size_t fewest; // suggestions the engine must give, so that an empty list cannot pass
  };
  const Case cases[] = {
      {"wrold", "test.vld", 1},    // one: the commands stay in the first menu
      {"zat", "test.vld", 4},      // four or more: "Menu" leads to them
      {"Zat", "test.vld", 4},      // in the typed capitalisation
      {"zat", "many.vld", 6},      // more than six found: six shown
      {"xqzvxqzv", "test.vld", 0}, // none
  };
  for (const Case& c : cases) {
    UseMainDictionary(c.dictionary);
    for (const Order order : {Order::Generated, Order::Ranked}) {
      const bool ranked = order == Order::Ranked;
      SCOPED_TRACE(std::string(c.word) + " in " + c.dictionary + (ranked ? ", ranked" : ", generated"));
      settings_.rankedSuggestions = ranked ? 1 : 0;
      const std::vector<std::string> expected = Reference(c.word, order);
      EXPECT_GE(expected.size(), c.fewest);
      EXPECT_EQ(MenuOf(c.word), Menu(c.word, expected));
    }
  }
  EXPECT_TRUE(Reference("xqzvxqzv", Order::Ranked).empty());
}

TEST_F(RankedMenuTest, TheFirstRankedSuggestionReplacesTheWord) {
  UseMainDictionary("many.vld");
  settings_.rankedSuggestions = 1;
  const std::vector<std::string> ranked = Reference("zat", Order::Ranked);
  ASSERT_FALSE(ranked.empty());
  OpenApplication(u"hello zat hello");
  SendMessageW(edit_, EM_SETSEL, 0, 0);
  ChooseNext(ranked[0]);
  SpellRun run(settings_, app_);
  EXPECT_EQ(run.Run(edit_), 1);
  EXPECT_FALSE(run.cancelled);
  EXPECT_EQ(Narrow(Text(edit_)), "hello " + ranked[0] + " hello");
}

} // namespace
} // namespace verbalyn
