// The engine's inner loop on English: SC_SpellCheckBuffer over several MB of prose (MB/s), and
// the first six distinct suggestions for codespell's common misspellings (time per word). Inputs
// come from bench/prepare_inputs.sh (scripts/bench.sh runs it); the dictionary is the English one
// the build makes. Paths: VERBALYN_BENCH_INPUTS (default build/bench/inputs) and
// VERBALYN_BENCH_DICTIONARY (default build/bin/english.vld), both beside this binary's folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/verbalyn_engine.h"

namespace {

std::string BinaryFolder() {
  char self[4096];
  // readlink adds no NUL, so one byte is held back for the terminator.
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0)
    return ".";
  self[n] = 0;
  std::string path(self);
  // Dropping the program's name leaves its folder, from which the default input paths climb.
  return path.substr(0, path.rfind('/'));
}

std::string Setting(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // A variable set to an empty text counts as unset.
  return value && *value ? value : fallback;
}

// A file that cannot be opened reads as empty, which Load reports as missing input.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::u16string Utf16(const std::string& path) { return std::u16string(path.begin(), path.end()); }

struct Inputs {
  std::string error;
  void* engine = nullptr;
  // The prose cut at blanks into NUL-terminated pieces that 16-bit reports can cover, as a
  // caller checks a long text.
  std::string pieces;
  // Offsets rather than pointers, because pieces may move in memory while it grows.
  std::vector<std::size_t> pieceStarts;
  std::size_t proseBytes = 0;
  // Misspellings the checker reports, with codespell's first correction.
  std::vector<std::pair<std::string, std::string>> misspellings;
};

// Opens the engine before reading the lists, since the misspellings are filtered through it. A
// failure sets error and returns early, so the other fields count only while error is empty.
Inputs Load() {
  Inputs inputs;
  const std::string folder = BinaryFolder();
  const std::string dir = Setting("VERBALYN_BENCH_INPUTS", folder + "/../inputs");
  const std::string dictionary = Setting("VERBALYN_BENCH_DICTIONARY", folder + "/../../bin/english.vld");
  SC_SpellInit(&inputs.engine);
  SC_SpellOptions(inputs.engine, SC_OPT_DEFAULT);
  if (SC_SpellOpenMdr(inputs.engine, Utf16(dictionary).c_str()) != SC_OK) {
    inputs.error = "no dictionary at " + dictionary;
    return inputs;
  }
  const std::string prose = ReadFile(dir + "/prose.txt");
  const std::string list = ReadFile(dir + "/misspellings.txt");
  if (prose.empty() || list.empty()) {
    inputs.error = "no inputs in " + dir + ": run bench/prepare_inputs.sh " + dir;
    return inputs;
  }
  inputs.proseBytes = prose.size();
  for (std::size_t start = 0; start < prose.size();) {
    std::size_t end = std::min(prose.size(), start + 60000);
    if (end < prose.size()) {
      // A cut leaves the blank at the start of the next piece. If that is the last blank in reach,
      // the search finds start itself; the test blank > start then refuses it, as the piece would
      // be empty and the loop would not advance. Such a stretch is cut at 60000 bytes instead.
      const std::size_t blank = prose.find_last_of(" \n", end);
      if (blank != std::string::npos && blank > start)
        end = blank;
    }
    inputs.pieceStarts.push_back(inputs.pieces.size());
    inputs.pieces.append(prose, start, end - start);
    inputs.pieces.push_back(0);
    start = end;
  }

  std::istringstream lines(list);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t arrow = line.find("->");
    if (arrow == std::string::npos || arrow == 0 || arrow > 25)
      continue;
    std::string wrong = line.substr(0, arrow);
    // For "teh->the, ten" the arrow is at 3 and the comma at 8, so 8 - 3 - 2 = 3 characters are
    // taken. Without a comma the length becomes huge and substr stops at the end of the line.
    std::string right = line.substr(arrow + 2, line.find(',', arrow) - arrow - 2);
    SCB scb{};
    char proposal[256];
    scb.text = wrong.c_str();
    scb.proposal = proposal;
    SC_SpellCheckBuffer(inputs.engine, &scb);
    // Keeps words reported whole as not found; a capitalization report does not qualify here.
    if (scb.errorKind == SCB_WORD_NOT_FOUND && scb.errorOffset == 0 && scb.wordLength == wrong.size())
      inputs.misspellings.emplace_back(std::move(wrong), std::move(right));
  }
  return inputs;
}

Inputs& Shared() {
  // Loaded by the first benchmark that asks, before its timed loop starts, then shared by the
  // others.
  static Inputs inputs = Load();
  return inputs;
}

void CheckProse(benchmark::State& state, long options) {
  Inputs& inputs = Shared();
  if (!inputs.error.empty()) {
    state.SkipWithError(inputs.error.c_str());
    return;
  }
  // The engine is shared, so each benchmark sets its own options instead of relying on those left
  // by the one before.
  SC_SpellOptions(inputs.engine, SC_OPT_DEFAULT | options);
  char proposal[256];
  long reports = 0;
  for (auto _ : state) {
    // Restarted on each pass, so the counter shows the reports of one pass, however many
    // iterations run.
    reports = 0;
    for (const std::size_t start : inputs.pieceStarts) {
      SCB scb{};
      scb.text = inputs.pieces.data() + start;
      scb.proposal = proposal;
      scb.proposalSize = 255;
      for (;;) {
        SC_SpellCheckBuffer(inputs.engine, &scb);
        if (scb.errorKind == SCB_NO_ERROR)
          break;
        ++reports;
        // The offset counts from the current text, so a token of 4 bytes at offset 10 moves the
        // text on by 14, just behind it. Checking resumes there until the piece yields no more
        // errors.
        scb.text += scb.errorOffset + scb.tokenLength;
      }
    }
    benchmark::DoNotOptimize(reports);
  }
  // Uses the prose's own size, as pieces also holds a NUL for each piece.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * inputs.proseBytes));
  state.counters["reports"] = static_cast<double>(reports);
  state.counters["MB"] = static_cast<double>(inputs.proseBytes) / 1e6;
}

void BM_CheckProse(benchmark::State& state) { CheckProse(state, 0); }
void BM_CheckProseIgnoring(benchmark::State& state) {
  CheckProse(state,
             SC_OPT_IGNORE_UPPERCASE | SC_OPT_IGNORE_NUMBERS | SC_OPT_IGNORE_ROMAN | SC_OPT_IGNORE_INTERNET);
}

// The correction loop's use: up to six distinct suggestions for a reported word.
void BM_FirstSixSuggestions(benchmark::State& state) {
  Inputs& inputs = Shared();
  if (!inputs.error.empty() || inputs.misspellings.empty()) {
    state.SkipWithError(inputs.error.empty() ? "no misspellings" : inputs.error.c_str());
    return;
  }
  SC_SpellOptions(inputs.engine, SC_OPT_DEFAULT);
  std::size_t next = 0, words = 0, found = 0, suggestions = 0;
  for (auto _ : state) {
    const auto& [wrong, right] = inputs.misspellings[next];
    // Wraps round, so a long run times the same words again.
    next = (next + 1) % inputs.misspellings.size();
    char buffer[256];
    std::memcpy(buffer, wrong.c_str(), wrong.size() + 1);
    char distinct[6][256];
    int count = 0;
    // A repeated suggestion does not raise count, so the loop asks on until it has six different
    // ones or the engine gives no more.
    while (count < 6 && SC_SpellSuggest(inputs.engine, buffer) == 1) {
      bool seen = false;
      for (int i = 0; i < count && !seen; ++i)
        seen = std::strcmp(distinct[i], buffer) == 0;
      if (!seen)
        std::snprintf(distinct[count++], sizeof distinct[0], "%s", buffer);
      // Left filled, the buffer would pass the last suggestion in as a new word.
      buffer[0] = 0;
    }
    benchmark::DoNotOptimize(count);
    // Comparing with the expected correction is bookkeeping and stays out of the measured time.
    state.PauseTiming();
    ++words;
    suggestions += static_cast<std::size_t>(count);
    // The entries are distinct, so a word adds at most 1 to found and correction_in_six stays
    // between 0 and 1.
    for (int i = 0; i < count; ++i)
      found += right == distinct[i];
    state.ResumeTiming();
  }
  // This is the length of the list, while the two ratios below divide by the words actually timed.
  state.counters["words"] = static_cast<double>(inputs.misspellings.size());
  state.counters["suggestions/word"] = words ? static_cast<double>(suggestions) / words : 0;
  state.counters["correction_in_six"] = words ? static_cast<double>(found) / words : 0;
}

} // namespace

// One iteration here is a pass over the whole prose, but a single word in the suggestion
// benchmark, hence the different units.
BENCHMARK(BM_CheckProse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckProseIgnoring)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSixSuggestions)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
