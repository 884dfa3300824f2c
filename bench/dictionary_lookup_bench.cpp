// Lookups per second in a compiled main dictionary, for words it holds and for near misses,
// and the time to compile the list. Run: build/bench/bin/dictionary_lookup_bench [WORDLIST]
// (default /usr/share/dict/american-english); set VERBALYN_SEQUENTIAL_BUDGET to try layouts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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

using verbalyn::MainDictionary;

// Read once, when Shared first builds the fixture, so main has to set it before the benchmarks
// run.
std::string g_listPath = "/usr/share/dict/american-english";

struct Fixture {
  std::vector<std::string> words;  // ISO 8859-1, sorted
  std::vector<std::string> hits;   // shuffled
  std::vector<std::string> misses; // each a held word with one letter changed, not held
  std::unique_ptr<MainDictionary> dictionary;
  std::size_t imageSize = 0;
};

// Read again on each call, so the timed builds use the same layout as the fixture. atoi turns text
// that is no number into a budget of 0, while an unset variable keeps the compiler's default.
verbalyn::DictionaryBuildOptions Options() {
  verbalyn::DictionaryBuildOptions options;
  if (const char* budget = std::getenv("VERBALYN_SEQUENTIAL_BUDGET"))
    options.sequentialSkipBudget = static_cast<unsigned>(std::atoi(budget));
  return options;
}

using verbalyn::bench::ReadWords;

// The static is filled on the first call and then shared by the benchmarks, which call this before
// their timed loops. A list that does not compile or load aborts, since nothing could be measured
// without it.
Fixture& Shared() {
  static Fixture fixture = [] {
    Fixture f;
    f.words = ReadWords(g_listPath);
    const auto built = verbalyn::BuildMainDictionary(f.words, Options());
    if (!built.ok)
      std::abort();
    f.imageSize = built.image.size();
    // Adopt takes ownership of a heap block, so the image is copied into one first.
    auto block = std::make_unique<std::uint8_t[]>(built.image.size());
    std::memcpy(block.get(), built.image.data(), built.image.size());
    f.dictionary = std::make_unique<MainDictionary>(u"bench.vld");
    if (f.dictionary->Adopt(std::move(block), built.image.size()) != SC_OK)
      std::abort();
    std::mt19937 random(42);
    f.hits = f.words;
    std::shuffle(f.hits.begin(), f.hits.end(), random);
    for (const std::string& word : f.hits) {
      std::string miss = word;
      miss[random() % miss.size()] = static_cast<char>('a' + random() % 26);
      // f.words is still in sorted order, which binary_search needs; only the copy in f.hits was
      // shuffled. A change that happens to make a held word is left out.
      if (!std::binary_search(f.words.begin(), f.words.end(), miss))
        f.misses.push_back(miss);
    }
    return f;
  }();
  return fixture;
}

// Goes round the list for as long as the library asks for iterations. The list must not be empty,
// because words[i] is read before the index is checked.
void Lookups(benchmark::State& state, const std::vector<std::string>& words, unsigned expected) {
  const MainDictionary& dictionary = *Shared().dictionary;
  std::size_t i = 0, wrong = 0;
  for (auto _ : state) {
    const auto* word = reinterpret_cast<const unsigned char*>(words[i].c_str());
    wrong += dictionary.Lookup(word) != expected;
    // Comparing and resetting spares the timed loop the division that a modulo would cost.
    if (++i == words.size())
      i = 0;
  }
  // Judged after the loop, so a wrong answer marks the benchmark as failed without adding a branch
  // to each lookup.
  if (wrong != 0)
    state.SkipWithError("a lookup gave the wrong answer");
  // One lookup an iteration, so the reported items per second are lookups per second.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["file_bytes"] = static_cast<double>(Shared().imageSize);
  state.counters["load_table_bytes"] = static_cast<double>(dictionary.LoadTablesSize());
  state.counters["pair_state_bytes"] = static_cast<double>(dictionary.PairStatesSize());
}

void BM_LookupHeldWords(benchmark::State& state) { Lookups(state, Shared().hits, 1); }
void BM_LookupNearMisses(benchmark::State& state) { Lookups(state, Shared().misses, 0); }

void BM_BuildDictionary(benchmark::State& state) {
  const auto& words = Shared().words;
  for (auto _ : state) {
    auto built = verbalyn::BuildMainDictionary(words, Options());
    // Marks the image as used, so the compiler cannot discard the build as work without effect.
    benchmark::DoNotOptimize(built.image.data());
  }
  // Items are words here, so the rate reads as words compiled per second: 10 iterations over
  // 100,000 words count as 1,000,000.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * words.size()));
}

// Registration happens before main and only notes the functions. The fixture is built later, when
// a benchmark runs, so the path set in main still counts.
BENCHMARK(BM_LookupHeldWords);
BENCHMARK(BM_LookupNearMisses);
BENCHMARK(BM_BuildDictionary)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // Initialize takes the library's own flags out of argv, so what is left in argv[1] is the word
  // list.
  benchmark::Initialize(&argc, argv);
  if (argc > 1)
    g_listPath = argv[1];
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
