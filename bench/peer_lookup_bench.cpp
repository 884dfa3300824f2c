// In-process lookups per second, ours against hunspell's and aspell's, in one run: the same
// held words and near misses for each, ours both inside the engine (MainDictionary::Lookup) and
// through the public call (SC_SpellCheckBuffer, one word a call), then each figure as a ratio to
// the peers' (medians of repeated runs when asked for). Dictionaries: our english.vld (VERBALYN_DICTIONARY,
// default build/bin/english.vld), Debian's en_US for hunspell and aspell, and the same-list dictionaries of
// bench/peers/prepare.sh under VERBALYN_BENCH_DATA (default /tmp/verbalyn-bench).
#include <aspell.h>
#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/main_dictionary.h"
#include "engine/verbalyn_engine.h"

namespace {

// A variable that is set but empty counts as unset and gives the fallback.
std::string Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : fallback;
}

struct Words {
  std::vector<std::string> held;   // UTF-8, shuffled
  std::vector<std::string> misses; // UTF-8, not in the list
};

// Built once and shared, so each engine is asked the same words in the same shuffled order.
const Words& TheWords() {
  static const Words words = [] {
    Words w;
    std::ifstream in("/usr/share/dict/american-english");
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty())
        all.push_back(line);
    }
    // The search for accidental hits below needs a sorted copy in plain byte order, because all
    // itself is shuffled next.
    std::vector<std::string> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    std::mt19937 random(42);
    std::shuffle(all.begin(), all.end(), random);
    w.held = all;
    for (const std::string& word : all) {
      std::string miss = word;
      const std::size_t at = random() % miss.size();
      // The place drawn falls inside a character of several bytes. Overwriting one of them would
      // leave broken UTF-8, so this word gives no miss.
      if (static_cast<unsigned char>(miss[at]) >= 0x80)
        continue;
      miss[at] = static_cast<char>('a' + random() % 26);
      if (!std::binary_search(sorted.begin(), sorted.end(), miss))
        w.misses.push_back(miss);
    }
    return w;
  }();
  return words;
}

// Joins the two-byte characters led by C2 or C3, which cover U+0080 to U+00FF, and copies other
// bytes as they are. For é, C3 A9: (C3 & 3) << 6 is C0, A9 & 3F is 29, and together they make E9.
std::string ToLatin1(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xC2 && c <= 0xC3 && i + 1 < utf8.size())
      out.push_back(static_cast<char>(((c & 3) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
    else
      out.push_back(static_cast<char>(c));
  }
  return out;
}

// The held words or the misses in ISO 8859-1, as verbalyn's calls take them.
const std::vector<std::string>& LatinWords(bool held) {
  static const auto convert = [](const std::vector<std::string>& utf8) {
    std::vector<std::string> latin1;
    for (const auto& w : utf8)
      latin1.push_back(ToLatin1(w));
    return latin1;
  };
  // Both lists are converted on the first call, which comes before the timed loop, so no
  // conversion is measured. Their order matches the UTF-8 lists index for index.
  static const std::vector<std::string> heldLatin1 = convert(TheWords().held);
  static const std::vector<std::string> missesLatin1 = convert(TheWords().misses);
  return held ? heldLatin1 : missesLatin1;
}

// The check comes in as its own type, so it can be inlined and no std::function call is added to
// the time. The list must not be empty, as words[i] is read before the index wraps.
template <typename Check>
void Run(benchmark::State& state, const std::vector<std::string>& words, Check&& check) {
  std::size_t i = 0, accepted = 0;
  for (auto _ : state) {
    accepted += check(words[i]) ? 1 : 0;
    if (++i == words.size())
      i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  // Shows next to the speed how an engine judged the words: 1 means it accepted them all, 0 none.
  // Nothing fails on a low share, as the peers' dictionaries need not hold this list's words.
  state.counters["accepted_share"] = static_cast<double>(accepted) / static_cast<double>(state.iterations());
}

void Verbalyn(benchmark::State& state, bool held) {
  // Loaded once for both the held and the misses benchmark. A failed load leaves null for good,
  // and then each of them is skipped with an error in place of a rate.
  static std::unique_ptr<verbalyn::MainDictionary> dictionary = [] {
    const std::string path = Env("VERBALYN_DICTIONARY", "build/bin/english.vld");
    // Widens the path byte by byte, which is right for ASCII paths.
    std::u16string path16(path.begin(), path.end());
    auto d = std::make_unique<verbalyn::MainDictionary>(path16.c_str());
    return d->Load() == SC_OK ? std::move(d) : nullptr;
  }();
  if (!dictionary) {
    state.SkipWithError("no english.vld: set VERBALYN_DICTIONARY");
    return;
  }
  Run(state, LatinWords(held), [](const std::string& w) {
    return dictionary->Lookup(reinterpret_cast<const unsigned char*>(w.c_str())) == 1;
  });
}

// One word a call through the public interface, as a program that checks words one by one does.
void VerbalynPublic(benchmark::State& state, bool held) {
  // One engine handle serves both benchmarks and stays open until the process ends. If the
  // dictionary does not open, the null check below relies on SC_SpellClose clearing the handle
  // whose address it gets.
  static void* engine = [] {
    void* handle = nullptr;
    SC_SpellInit(&handle);
    SC_SpellOptions(handle, SC_OPT_DEFAULT);
    const std::string path = Env("VERBALYN_DICTIONARY", "build/bin/english.vld");
    const std::u16string path16(path.begin(), path.end());
    if (handle != nullptr && SC_SpellOpenMdr(handle, path16.c_str()) != SC_OK)
      SC_SpellClose(&handle);
    return handle;
  }();
  if (engine == nullptr) {
    state.SkipWithError("no english.vld: set VERBALYN_DICTIONARY");
    return;
  }
  Run(state, LatinWords(held), [](const std::string& w) {
    char proposal[256];
    // The block is zeroed and filled for each word inside the timed loop, so the figure includes
    // what a caller pays to set up the call.
    SCB scb{};
    scb.text = w.c_str();
    scb.textLength = static_cast<unsigned short>(w.size());
    scb.proposal = proposal;
    // One less than the buffer, which leaves a byte to spare at its end.
    scb.proposalSize = 255;
    SC_SpellCheckBuffer(engine, &scb);
    return scb.errorKind == SCB_NO_ERROR;
  });
}

void HunspellWith(benchmark::State& state, const std::string& base, bool held) {
  // Checked first because Hunspell does not report a missing file: it would run with no words and
  // give a rate that means nothing.
  if (!std::filesystem::exists(base + ".dic")) {
    state.SkipWithError(("missing " + base + ".dic").c_str());
    return;
  }
  // One speller for each dictionary, made before timing starts and shared by the held and misses
  // runs. A std::map keeps the reference to an entry valid when others are added.
  static std::map<std::string, std::unique_ptr<Hunspell>> spellers;
  auto& speller = spellers[base];
  if (!speller)
    speller = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
  Run(state, held ? TheWords().held : TheWords().misses,
      [&](const std::string& w) { return speller->spell(w); });
}

void AspellWith(benchmark::State& state, const std::string& key, const std::string& value, bool held) {
  static std::map<std::string, AspellSpeller*> spellers;
  // A new entry starts as null, so null means not made yet. After a failure it stays null and the
  // next benchmark with this value tries again.
  AspellSpeller*& speller = spellers[value];
  if (speller == nullptr) {
    AspellConfig* config = new_aspell_config();
    aspell_config_replace(config, key.c_str(), value.c_str());
    aspell_config_replace(config, "encoding", "utf-8");
    AspellCanHaveError* made = new_aspell_speller(config);
    delete_aspell_config(config);
    if (aspell_error_number(made) != 0) {
      state.SkipWithError(aspell_error_message(made));
      return;
    }
    speller = to_aspell_speller(made);
  }
  // Only 1 counts as accepted. Aspell answers 0 for a word it does not know and -1 for an error,
  // and a plain test for non-zero would take the error as a correct word.
  Run(state, held ? TheWords().held : TheWords().misses, [&](const std::string& w) {
    return aspell_speller_check(speller, w.c_str(), static_cast<int>(w.size())) == 1;
  });
}

// Has to stay above the registrations that use it: they run before main too, and variables of one
// source file are initialized in the order they stand in.
const std::string kSame = Env("VERBALYN_BENCH_DATA", "/tmp/verbalyn-bench") + "/same/en_SAME";

// Function and case name together make the key of a result, such as "Verbalyn/held". PrintRatios
// spells these keys out, so renaming a function or a case here silently drops its ratios.
BENCHMARK_CAPTURE(Verbalyn, held, true);
BENCHMARK_CAPTURE(Verbalyn, misses, false);
BENCHMARK_CAPTURE(VerbalynPublic, held, true);
BENCHMARK_CAPTURE(VerbalynPublic, misses, false);
BENCHMARK_CAPTURE(AspellWith, en_US_held, "lang", "en_US", true);
BENCHMARK_CAPTURE(AspellWith, en_US_misses, "lang", "en_US", false);
// "master" points Aspell at one word list file, where "lang" above lets it find the installed
// dictionary for the language.
BENCHMARK_CAPTURE(AspellWith, same_list_held, "master", kSame + ".rws", true);
BENCHMARK_CAPTURE(AspellWith, same_list_misses, "master", kSame + ".rws", false);
BENCHMARK_CAPTURE(HunspellWith, en_US_held, "/usr/share/hunspell/en_US", true);
BENCHMARK_CAPTURE(HunspellWith, en_US_misses, "/usr/share/hunspell/en_US", false);
BENCHMARK_CAPTURE(HunspellWith, same_list_held, kSame, true);
BENCHMARK_CAPTURE(HunspellWith, same_list_misses, kSame, false);

// Keeps each benchmark's rate beside the console output, for the ratios at the end: the median
// when the runs are repeated (--benchmark_repetitions=N, with
// --benchmark_enable_random_interleaving=true on a busy machine), else the one run.
class RateReporter : public benchmark::ConsoleReporter {
public:
  RateReporter() : ConsoleReporter(OO_Tabular) {}
  // Prints as the base class does, then notes the rates. Several calls may come for one run of the
  // program, so the maps add up over them.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto rate = run.counters.find("items_per_second");
      // Skipped benchmarks carry an error and leave no entry, which is how a peer that is not
      // installed drops out of the ratios.
      if (run.error_occurred || rate == run.counters.end())
        continue;
      // The run name has no suffix for the aggregate, so a median gets the same key as the single
      // runs it sums up.
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians[name] = rate->second;
      else if (run.run_type == Run::RT_Iteration)
        singles[name] = rate->second;
    }
  }
  // Starts from the single runs and lets a median, where there is one, take the place of the run
  // with the same name. Among repeated runs without a median the last one stays.
  std::map<std::string, double> Rates() const {
    std::map<std::string, double> rates = singles;
    for (const auto& [name, rate] : medians)
      rates[name] = rate;
    return rates;
  }

private:
  std::map<std::string, double> medians, singles;
};

// Ours against each peer that ran, held words with held words and misses with misses.
void PrintRatios(const std::map<std::string, double>& rates) {
  std::printf("\nratios (ours / peer, lookups a second; above 1 is faster):\n");
  for (const char* kind : {"held", "misses"}) {
    for (const char* ours : {"Verbalyn", "VerbalynPublic"}) {
      const auto mine = rates.find(std::string(ours) + "/" + kind);
      if (mine == rates.end())
        continue;
      std::printf("  %-21s %6.2f M/s", (std::string(ours) + "/" + kind).c_str(), mine->second / 1e6);
      for (const char* peer :
           {"AspellWith/en_US", "AspellWith/same_list", "HunspellWith/en_US", "HunspellWith/same_list"}) {
        // Built to match the registered names: "AspellWith/en_US" + "_" + "held" finds
        // "AspellWith/en_US_held".
        const auto theirs = rates.find(std::string(peer) + "_" + kind);
        // A peer without a rate is left out of the line, and the test for more than zero guards
        // the division. With ours at 40 M/s and a peer at 10 M/s it prints 4.00.
        if (theirs != rates.end() && theirs->second > 0)
          std::printf("  %s %.2f", peer, mine->second / theirs->second);
      }
      std::printf("\n");
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  // Passing the reporter makes it take the place of the default console output; its rates are
  // complete only once this call returns.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter.Rates());
  benchmark::Shutdown();
  return 0;
}
