// Opening a large user dictionary: a .udr file of 100 000 and 400 000 shuffled words (the English
// list, each word with a letter added) read and listed, with the load at once against the same
// words added one by one. Run: build/bench/bin/user_dictionary_load_bench [WORDLIST]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/user_dictionary.h"
#include "engine/verbalyn_engine.h"

namespace {

std::string g_listPath = "/usr/share/dict/american-english";

// The words of a .udr text of `count` words, one per line with CR LF, in shuffled order.
const std::string& UdrText(std::size_t count) {
  static std::vector<std::pair<std::size_t, std::string>> texts;
  for (const auto& [size, text] : texts) {
    if (size == count)
      return text;
  }
  std::ifstream in(g_listPath, std::ios::binary);
  std::vector<std::string> english;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (!line.empty())
      english.push_back(line);
  }
  std::mt19937 random(42);
  std::vector<std::string> words;
  for (std::size_t i = 0; i < count && !english.empty(); ++i) {
    std::string word = english[i % english.size()];
    word.insert(word.begin() + static_cast<std::ptrdiff_t>(random() % (word.size() + 1)),
                static_cast<char>('a' + random() % 26));
    words.push_back(std::move(word));
  }
  std::shuffle(words.begin(), words.end(), random);
  std::string text;
  for (const std::string& word : words)
    text += word + "\r\n";
  texts.emplace_back(count, std::move(text));
  return texts.back().second;
}

// The full open of a file: read, cut into words, listed.
void BM_OpenUserDictionary(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  const std::string path =
      std::filesystem::temp_directory_path() / ("udr_load_bench_" + std::to_string(::getpid()) + ".udr");
  {
    std::ofstream out(path, std::ios::binary);
    out << UdrText(count);
  }
  const std::u16string path16(path.begin(), path.end());
  std::uint32_t listed = 0;
  for (auto _ : state) {
    auto dictionary = std::make_unique<verbalyn::UserDictionary>();
    if (!dictionary->Reset() || dictionary->Open(path16.c_str()) != SC_OK) {
      state.SkipWithError("the file did not load");
      break;
    }
    listed = dictionary->Count();
    state.PauseTiming();
    // A loaded list counts as modified and is saved on destruction, sorted: the next round
    // reads the shuffled file again.
    dictionary.reset();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << UdrText(count);
    out.close();
    state.ResumeTiming();
  }
  std::remove(path.c_str());
  state.counters["words"] = static_cast<double>(count);
  state.counters["listed"] = static_cast<double>(listed);
}

// The same words through the path that adds one word at a time (as adding a word does).
void BM_AddOneByOne(benchmark::State& state) {
  const std::string& text = UdrText(static_cast<std::size_t>(state.range(0)));
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()),
                                             text.size());
  for (auto _ : state) {
    verbalyn::UserDictionary dictionary;
    if (!dictionary.Reset() || dictionary.AddWordsOneByOne(bytes) != SC_OK) {
      state.SkipWithError("the words did not go in");
      break;
    }
    benchmark::DoNotOptimize(dictionary.Count());
    state.PauseTiming();
    dictionary.Release(); // no file: nothing is saved
    state.ResumeTiming();
  }
}

BENCHMARK(BM_OpenUserDictionary)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddOneByOne)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1)
    g_listPath = argv[1];
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
