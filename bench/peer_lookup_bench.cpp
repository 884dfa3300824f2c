// In-process lookups per second, ours against hunspell's and aspell's, in one run: the same
// held words and near misses for each. Dictionaries: our english.vld (VERBALYN_DICTIONARY,
// default build/bin/english.vld), Debian's en_US for hunspell and aspell, and the same-list
// dictionaries of bench/peers/prepare.sh under VERBALYN_BENCH_DATA (default /tmp/verbalyn-bench).
#include <aspell.h>
#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/main_dictionary.h"

namespace {

std::string Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : fallback;
}

struct Words {
  std::vector<std::string> held;   // UTF-8, shuffled
  std::vector<std::string> misses; // UTF-8, not in the list
};

const Words& TheWords() {
  static const Words words = [] {
    Words w;
    std::ifstream in("/usr/share/dict/american-english");
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty())
        all.push_back(line);
    }
    std::vector<std::string> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    std::mt19937 random(42);
    std::shuffle(all.begin(), all.end(), random);
    w.held = all;
    for (const std::string& word : all) {
      std::string miss = word;
      const std::size_t at = random() % miss.size();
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

template <typename Check>
void Run(benchmark::State& state, const std::vector<std::string>& words, Check&& check) {
  std::size_t i = 0, accepted = 0;
  for (auto _ : state) {
    accepted += check(words[i]) ? 1 : 0;
    if (++i == words.size())
      i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["accepted_share"] = static_cast<double>(accepted) / static_cast<double>(state.iterations());
}

void Verbalyn(benchmark::State& state, bool held) {
  static std::unique_ptr<verbalyn::MainDictionary> dictionary = [] {
    const std::string path = Env("VERBALYN_DICTIONARY", "build/bin/english.vld");
    std::u16string path16(path.begin(), path.end());
    auto d = std::make_unique<verbalyn::MainDictionary>(path16.c_str());
    return d->Load() == SC_OK ? std::move(d) : nullptr;
  }();
  if (!dictionary) {
    state.SkipWithError("no english.vld: set VERBALYN_DICTIONARY");
    return;
  }
  static std::vector<std::string> heldLatin1, missesLatin1;
  if (heldLatin1.empty()) {
    for (const auto& w : TheWords().held)
      heldLatin1.push_back(ToLatin1(w));
    for (const auto& w : TheWords().misses)
      missesLatin1.push_back(ToLatin1(w));
  }
  Run(state, held ? heldLatin1 : missesLatin1, [](const std::string& w) {
    return dictionary->Lookup(reinterpret_cast<const unsigned char*>(w.c_str())) == 1;
  });
}

void HunspellWith(benchmark::State& state, const std::string& base, bool held) {
  if (!std::filesystem::exists(base + ".dic")) {
    state.SkipWithError(("missing " + base + ".dic").c_str());
    return;
  }
  static std::map<std::string, std::unique_ptr<Hunspell>> spellers;
  auto& speller = spellers[base];
  if (!speller)
    speller = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
  Run(state, held ? TheWords().held : TheWords().misses,
      [&](const std::string& w) { return speller->spell(w); });
}

void AspellWith(benchmark::State& state, const std::string& key, const std::string& value, bool held) {
  static std::map<std::string, AspellSpeller*> spellers;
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
  Run(state, held ? TheWords().held : TheWords().misses, [&](const std::string& w) {
    return aspell_speller_check(speller, w.c_str(), static_cast<int>(w.size())) == 1;
  });
}

const std::string kSame = Env("VERBALYN_BENCH_DATA", "/tmp/verbalyn-bench") + "/same/en_SAME";

BENCHMARK_CAPTURE(Verbalyn, held, true);
BENCHMARK_CAPTURE(Verbalyn, misses, false);
BENCHMARK_CAPTURE(AspellWith, en_US_held, "lang", "en_US", true);
BENCHMARK_CAPTURE(AspellWith, en_US_misses, "lang", "en_US", false);
BENCHMARK_CAPTURE(AspellWith, same_list_held, "master", kSame + ".rws", true);
BENCHMARK_CAPTURE(AspellWith, same_list_misses, "master", kSame + ".rws", false);
BENCHMARK_CAPTURE(HunspellWith, en_US_held, "/usr/share/hunspell/en_US", true);
BENCHMARK_CAPTURE(HunspellWith, en_US_misses, "/usr/share/hunspell/en_US", false);
BENCHMARK_CAPTURE(HunspellWith, same_list_held, kSame, true);
BENCHMARK_CAPTURE(HunspellWith, same_list_misses, kSame, false);

} // namespace

BENCHMARK_MAIN();
