// Size, build time and lookup speed of the English dictionary in each layout the compiler can
// choose, beside the layout it used before lookups were weighed.
// Run: build/bench/bin/dictionary_layout_bench [WORDLIST] (default /usr/share/dict/american-english).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/word_list.h"
#include "engine/dictionary_builder.h"
#include "engine/main_dictionary.h"

namespace {

using Clock = std::chrono::steady_clock;

// One row of the final table: the label printed for it and the options its dictionary is compiled
// with.
struct Layout {
  const char* name;
  verbalyn::DictionaryBuildOptions options;
};

// Short names with defaults, so that a row of the layout table spells out only what it changes.
// Designated initializers must follow the order of declaration, so moving a field here can break
// the rows that name it.
struct Knobs {
  unsigned budget = UINT32_MAX;
  double weight = 0;
  bool dearestLast = false, order = false;
  double detach = 0;
  bool share = false;
  bool merge = false;
  double mergeOffsetCost = 3;
};

// Each knob is copied over whatever DictionaryBuildOptions starts with, even a knob the row left
// alone. A row that wants the compiler's own defaults therefore uses DictionaryBuildOptions{} and
// does not come through here.
verbalyn::DictionaryBuildOptions Options(const Knobs& k) {
  verbalyn::DictionaryBuildOptions options;
  options.sequentialSkipBudget = k.budget;
  options.skipWorkPerByte = k.weight;
  options.dearestChildLast = k.dearestLast;
  options.orderLettersForSkipping = k.order;
  options.detachWorkPerByte = k.detach;
  options.shareByOffsets = k.share;
  options.mergeLetterSets = k.merge;
  options.mergedSetOffsetDeadCost = k.mergeOffsetCost;
  return options;
}

using verbalyn::bench::ReadWords;

// Best figures so far for one layout. The build time starts far too high and the rates at zero, so
// the first round's min and max replace them.
struct Measured {
  std::size_t bytes = 0;
  double buildSeconds = 1e9;
  double heldPerSecond = 0;
  double missPerSecond = 0;
  std::unique_ptr<verbalyn::MainDictionary> dictionary;
};

// Lookups a second over the whole list, once: the caller keeps the best of several rounds.
double Rate(const char* layout, const verbalyn::MainDictionary& dictionary,
            const std::vector<std::string>& words, unsigned expected) {
  std::size_t wrong = 0;
  const auto start = Clock::now();
  // Counting the wrong answers also puts each result to use, so the compiler cannot drop the
  // lookups from the timed loop.
  for (const std::string& word : words)
    wrong += dictionary.Lookup(reinterpret_cast<const unsigned char*>(word.c_str())) != expected;
  // The clock is read before the answers are judged, so reporting adds nothing to the time. A list
  // of 100,000 words done in 0.01 s gives 10 million lookups a second.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (wrong != 0) {
    // One wrong answer ends the whole run, so no speed is printed for a dictionary that answers
    // wrongly.
    std::fprintf(stderr, "%s: %zu lookups gave the wrong answer\n", layout, wrong);
    std::exit(1);
  }
  return static_cast<double>(words.size()) / seconds;
}

} // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "/usr/share/dict/american-english";
  const std::vector<std::string> words = ReadWords(path);
  // The fixed seed repeats the same sequence of numbers, so runs of one build over one list use
  // the same words in the same order.
  std::mt19937 random(42);
  std::vector<std::string> hits = words, misses;
  // Shuffled so that lookups do not walk the list in order, where neighbours share their
  // beginnings. Only the copy is shuffled: binary_search below needs words to stay sorted.
  std::shuffle(hits.begin(), hits.end(), random);
  for (const std::string& word : hits) {
    std::string miss = word;
    // Needs a word that is not empty, since the place is taken modulo its length. The right side
    // of the assignment is evaluated first, so the letter is drawn before the place.
    miss[random() % miss.size()] = static_cast<char>('a' + random() % 26);
    // Drops changes that give back the same word or another held one: "cat" with its c turned into
    // b is "bat", which is no miss if the list has it.
    if (!std::binary_search(words.begin(), words.end(), miss))
      misses.push_back(miss);
  }

  // Weighted: a node goes sequential when lookups step over at most that many nodes there per
  // million, for each byte of offsets saved. Canonical: every set in one letter order. Order:
  // that order puts letters cheap to skip first.
  const std::vector<Layout> layouts = {
      {"weighted 150 (default)", verbalyn::DictionaryBuildOptions{}},
      {"before: budget 8, dearest last", verbalyn::SkipBudgetLayout()},
      {"weighted 150, offsets naming shared places", Options({.weight = 150, .share = true})},
      {"weighted 150, dear children out", Options({.weight = 150, .detach = 150})},
      {"weighted 150, merged sets", Options({.weight = 150, .merge = true})},
      {"weighted 150, merged sets (offset dead end 2)",
       Options({.weight = 150, .merge = true, .mergeOffsetCost = 2})},
      {"weighted 200, merged sets", Options({.weight = 200, .merge = true})},
      {"weighted 300", Options({.weight = 300})},
      {"weighted 300, merged sets", Options({.weight = 300, .merge = true})},
      {"weighted 300, merged sets, dear children out",
       Options({.weight = 300, .detach = 300, .merge = true})},
      {"weighted 1000, merged sets", Options({.weight = 1000, .merge = true})},
      {"weighted 1000, merged sets, dear children out",
       Options({.weight = 1000, .detach = 1000, .merge = true})},
      {"weighted 3000, merged sets", Options({.weight = 3000, .merge = true})},
      {"all sequential, merged sets", Options({.merge = true})},
  };

  // Runs parallel to layouts: index i means the same layout in both.
  std::vector<Measured> measured(layouts.size());
  // Three builds of each layout, of which the shortest time counts. The rounds are the outer loop,
  // so one slow moment does not fall on all three builds of a layout.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < layouts.size(); ++i) {
      const auto start = Clock::now();
      auto built = verbalyn::BuildMainDictionary(words, layouts[i].options);
      measured[i].buildSeconds =
          std::min(measured[i].buildSeconds, std::chrono::duration<double>(Clock::now() - start).count());
      if (!built.ok) {
        std::fprintf(stderr, "%s: %s\n", layouts[i].name, built.error.c_str());
        return 1;
      }
      // The first round's dictionary is kept for the lookups; later rounds add nothing but another
      // build time.
      if (measured[i].dictionary)
        continue;
      measured[i].bytes = built.image.size();
      // Adopt takes over a heap block of its own, so the image is copied out of the build result.
      // The size passed to it comes from the image, which is still there after the block is moved
      // away.
      auto block = std::make_unique<std::uint8_t[]>(built.image.size());
      std::memcpy(block.get(), built.image.data(), built.image.size());
      measured[i].dictionary = std::make_unique<verbalyn::MainDictionary>(u"layout.vld");
      if (measured[i].dictionary->Adopt(std::move(block), built.image.size()) != SC_OK) {
        std::fprintf(stderr, "%s: the image does not load\n", layouts[i].name);
        return 1;
      }
    }
  }
  // Rounds of lookups, the layouts taken in turn so that a busy moment hurts them alike.
  for (int round = 0; round < 7; ++round) {
    for (std::size_t i = 0; i < layouts.size(); ++i) {
      Measured& m = measured[i];
      // A held word must answer 1 and a near miss 0; Rate ends the program on any other answer.
      m.heldPerSecond = std::max(m.heldPerSecond, Rate(layouts[i].name, *m.dictionary, hits, 1));
      m.missPerSecond = std::max(m.missPerSecond, Rate(layouts[i].name, *m.dictionary, misses, 0));
    }
  }
  // The base of the ratios is row 0, the default layout, whose own ratios come out as 1.00. The
  // row labelled "before" is measured against it like the others, and putting another layout first
  // would change the base for the whole table.
  const Measured& before = measured[0];
  std::printf("%zu words, %zu near misses; best of 7 rounds; ratios against the first layout\n\n",
              words.size(), misses.size());
  std::printf(
      "| layout | bytes | bytes/word | held M/s | near-miss M/s | build ms |\n|---|---|---|---|---|---|\n");
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    const Measured& m = measured[i];
    // Ratios stand in brackets, except in the first column, which gives the ratio before the bytes
    // per word. Above 1 is better for the two lookup rates but worse for size and build time. A
    // layout of 300,000 bytes against a base of 250,000 shows 1.200.
    std::printf("| %s | %zu (%.3f) | %.3f | %.2f (%.2f) | %.2f (%.2f) | %.0f (%.2f) |\n", layouts[i].name,
                m.bytes, double(m.bytes) / double(before.bytes), double(m.bytes) / double(words.size()),
                m.heldPerSecond / 1e6, m.heldPerSecond / before.heldPerSecond, m.missPerSecond / 1e6,
                m.missPerSecond / before.missPerSecond, m.buildSeconds * 1e3,
                m.buildSeconds / before.buildSeconds);
  }
  return 0;
}
