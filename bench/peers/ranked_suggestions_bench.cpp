// Ranked suggestions against the generator's order and the peers, in one run: for codespell's
// misspellings with one correction, how often each suggester puts the correction first and among
// its first six, and how long one word's suggestions take. Pairs are split by a hash of the
// misspelling into a development half, to tune on, and a test half, to judge by; each half gets
// a table of its own. bench/peers/suggestions.sh builds and runs it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/peers/peer_suggesters.h"
#include "bench/peers/suggestion_pairs.h"
#include "bench/peers/suggestion_tally.h"
#include "bench/peers/verbalyn_suggesters.h"

namespace verbalyn::bench {

namespace {

constexpr const char* kUsage =
    "usage: ranked_suggestions_bench [--half dev|test|both] [--limit N] [--misses FILE]\n"
    "                                [--dictionary FILE.vld] [--codespell FILE]\n"
    "                                [--suggesters ranked,fixed,aspell,aspell-ultra,hunspell]\n"
    "  --limit N      only the first N pairs of each half\n"
    "  --misses FILE  the pairs verbalyn ranked does not put first, with its six suggestions\n";

// Asked once of each suggester before the timed halves, so that setup done on a first call stays
// out of the medians.
constexpr const char* kWarmUpWord = "speling";

struct Options {
  bool development = true;
  bool test = true;
  // The largest value there is, so without --limit no half is ever cut.
  std::size_t limit = static_cast<std::size_t>(-1);
  std::string missesPath;
  std::string dictionaryPath;
  std::string codespellPath = "/usr/lib/python3/dist-packages/codespell_lib/data/dictionary.txt";
  std::string suggesters = "ranked,fixed,aspell,aspell-ultra,hunspell";
};

// Falls back to the current folder when the link cannot be read.
std::string BinaryFolder() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0)
    return ".";
  // readlink does not end the text with a zero, which is why one byte of the buffer was held back
  // for it.
  self[n] = 0;
  const std::string path(self);
  return path.substr(0, path.rfind('/'));
}

// Every option takes a value, so arguments come in pairs. Returns false on an unknown name, a
// missing value or a bad one, and main then prints the usage. A repeated option replaces the
// earlier one.
bool ParseOptions(int argc, char** argv, Options& options) {
  // From build/bench/bin the path climbs two folders and comes down again, to
  // build/bin/english.vld. Set before the loop, so --dictionary can replace it.
  options.dictionaryPath =
      std::filesystem::path(BinaryFolder() + "/../../bin/english.vld").lexically_normal();
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (i + 1 == argc)
      return false;
    const std::string value = argv[++i];
    if (name == "--half") {
      if (value != "dev" && value != "test" && value != "both")
        return false;
      // Each half is switched off by the name of the other: "dev" clears test, "test" clears
      // development, and "both" leaves the two on.
      options.development = value != "test";
      options.test = value != "dev";
    } else if (name == "--limit") {
      char* end = nullptr;
      // The number has to reach the end of the text: "10x" stops at the x and is refused, and so
      // is an empty value. A limit of 0 is taken and leaves no pairs.
      options.limit = std::strtoul(value.c_str(), &end, 10);
      if (value.empty() || *end != 0)
        return false;
    } else if (name == "--misses") {
      options.missesPath = value;
    } else if (name == "--dictionary") {
      options.dictionaryPath = value;
    } else if (name == "--codespell") {
      options.codespellPath = value;
    } else if (name == "--suggesters") {
      options.suggesters = value;
    } else {
      return false;
    }
  }
  return true;
}

// Returns null with the reason in error, both for a key it does not know and for a suggester that
// cannot be opened.
std::unique_ptr<Suggester> MakeSuggester(std::string_view key, const Options& options, std::string& error) {
  if (key == "ranked")
    return MakeVerbalynRanked(options.dictionaryPath, error);
  if (key == "fixed")
    return MakeVerbalynFixed(options.dictionaryPath, error);
  if (key == "aspell")
    return MakeAspell("normal", error);
  if (key == "aspell-ultra")
    return MakeAspell("ultra", error);
  if (key == "hunspell")
    return MakeHunspell("/usr/share/hunspell/en_US", error);
  error = "no suggester called " + std::string(key);
  return nullptr;
}

double MicrosSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Returns a view into the given text, which has to outlive it. For " the " the first letter is at
// 1 and the last at 3, so 3 - 1 + 1 = 3 characters are kept; text of blanks alone gives an empty
// view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The correction's place among the suggestions, 1 for first, 0 when absent.
std::size_t PlaceOf(const std::string& correction, const std::vector<std::string>& suggestions) {
  // Places behind the first kComparedSuggestions count as absent. Blanks around a suggestion are
  // ignored, but the case of its letters has to match.
  for (std::size_t i = 0; i < suggestions.size() && i < kComparedSuggestions; ++i) {
    if (Trimmed(suggestions[i]) == correction)
      return i + 1;
  }
  return 0;
}

// Pads to `width` characters of UTF-8 (the bucket names hold ≤ and ≥).
std::string Padded(std::string_view text, std::size_t width, bool right) {
  std::size_t characters = 0;
  // Counts the bytes that begin a character and skips UTF-8 continuation bytes, which have the
  // form 10xxxxxx. "≤" is three bytes but counts as one, where printf's own padding would count
  // three.
  for (const char c : text)
    characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  // The comparison keeps the unsigned subtraction from wrapping round when the text is already
  // wider. Such text is printed whole, without padding.
  const std::string padding(characters < width ? width - characters : 0, ' ');
  return right ? padding + std::string(text) : std::string(text) + padding;
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

constexpr std::size_t kSuggesterWidth = 16;

// The widths here must match those in PrintRow column by column, or the headings no longer stand
// over their figures.
void PrintHeader() {
  std::string line = Padded("half", 5, false) + " " + Padded("suggester", kSuggesterWidth, false) +
                     Padded("pairs", 6, true) + Padded("first%", 8, true) + Padded("six%", 7, true) +
                     Padded("median_us", 11, true) + Padded("p95_us", 10, true);
  for (const std::string_view bucket : kLengthBucketNames)
    line += Padded(bucket, 9, true);
  std::puts(line.c_str());
}

void PrintRow(std::string_view half, std::string_view suggester, const SuggestionTally& tally) {
  std::string line =
      Padded(half, 5, false) + " " + Padded(suggester, kSuggesterWidth, false) +
      Padded(std::to_string(tally.Pairs()), 6, true) + Padded(Fixed(tally.FirstPercent(), 1), 8, true) +
      Padded(Fixed(tally.SixPercent(), 1), 7, true) + Padded(Fixed(tally.MedianMicros(), 1), 11, true) +
      Padded(Fixed(tally.P95Micros(), 1), 10, true);
  for (std::size_t bucket = 0; bucket < kLengthBuckets; ++bucket) {
    const double median = tally.MedianMicrosOfBucket(bucket);
    // A negative median means there is no figure for this length, shown as a dash.
    line += Padded(median < 0 ? "-" : Fixed(median, 1), 9, true);
  }
  std::puts(line.c_str());
}

// Writes one line of tab-separated fields in the order of the heading that Run puts at the top of
// the file. A place of 0, for a correction that was not found, is written as a dash.
void WriteMiss(std::ostream& misses, std::string_view half, const SuggestionPair& pair, std::size_t place,
               const std::vector<std::string>& suggestions) {
  misses << half << '\t' << pair.typed << '\t' << pair.correction << '\t';
  if (place == 0)
    misses << '-';
  else
    misses << place;
  misses << '\t';
  for (std::size_t i = 0; i < suggestions.size(); ++i)
    misses << (i == 0 ? "" : ", ") << suggestions[i];
  misses << '\n';
}

// Every suggester over the half, one after the other, each word timed on its own.
void RunHalf(std::string_view half, const std::vector<SuggestionPair>& pairs,
             const std::vector<std::unique_ptr<Suggester>>& suggesters, std::ostream* misses) {
  std::vector<SuggestionTally> tallies(suggesters.size());
  std::vector<std::string> suggestions;
  // The one vector is reused for each word, and room made in advance keeps its growth out of the
  // times of suggesters that fill it in place.
  suggestions.reserve(64);
  for (std::size_t s = 0; s < suggesters.size(); ++s) {
    Suggester& suggester = *suggesters[s];
    const auto started = std::chrono::steady_clock::now();
    // Goes by the printed name, so the text here must equal what the ranked suggester returns from
    // Name(), or the misses file gets nothing but its heading.
    const bool recordMisses = misses != nullptr && suggester.Name() == "verbalyn ranked";
    for (const SuggestionPair& pair : pairs) {
      const auto start = std::chrono::steady_clock::now();
      suggester.Suggest(pair.typed, suggestions);
      // Taken before the place is worked out and anything is written, so only the call to Suggest
      // is in the word's time.
      const double micros = MicrosSince(start);
      const std::size_t place = PlaceOf(pair.correction, suggestions);
      tallies[s].Add(pair.typed.size(), micros, place);
      if (recordMisses && place != 1)
        WriteMiss(*misses, half, pair, place, suggestions);
    }
    // Sent to stderr as progress, so it stays out of tables redirected to a file. The precision in
    // %.*s is needed because a string_view need not end in a zero.
    std::fprintf(stderr, "%.*s: %.*s took %.1f s\n", static_cast<int>(half.size()), half.data(),
                 static_cast<int>(suggester.Name().size()), suggester.Name().data(),
                 MicrosSince(started) / 1e6);
  }
  // Printed once all suggesters are done, so the rows of a half stand together.
  PrintHeader();
  for (std::size_t s = 0; s < suggesters.size(); ++s)
    PrintRow(half, suggesters[s]->Name(), tallies[s]);
}

// Sorts by the byte length of the typed word, the same length RunHalf hands to the tallies, so
// these counts go with the columns of the table.
std::string BucketCounts(const std::vector<SuggestionPair>& pairs) {
  std::size_t counts[kLengthBuckets] = {};
  for (const SuggestionPair& pair : pairs)
    ++counts[LengthBucket(pair.typed.size())];
  std::string text;
  for (std::size_t bucket = 0; bucket < kLengthBuckets; ++bucket)
    text += (bucket == 0 ? "" : ", ") + std::string(kLengthBucketNames[bucket]) + " " +
            std::to_string(counts[bucket]);
  return text;
}

// Prepares everything that can fail, apart from the writing of misses, before the first call is
// timed. Returns 1 after printing the reason when a file or a suggester cannot be opened, else 0.
int Run(const Options& options) {
  // An engine apart from the suggesters, which judges words while the pairs are read. The
  // dictionary has to open even when only peers are compared.
  VerbalynEngine judge;
  std::string error;
  if (!judge.Open(options.dictionaryPath, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ifstream codespell(options.codespellPath);
  if (!codespell) {
    std::fprintf(stderr, "cannot read %s (install codespell)\n", options.codespellPath.c_str());
    return 1;
  }
  const std::vector<SuggestionPair> all =
      ReadCodespellPairs(codespell, [&](const std::string& word) { return judge.Judge(word); });
  std::vector<SuggestionPair> development, test;
  // Split before the limit is applied, so --limit 100 gives up to 100 pairs in each half, and the
  // counts printed next are those before the cut.
  for (const SuggestionPair& pair : all)
    (HalfOf(pair) == Half::Development ? development : test).push_back(pair);
  std::printf("pairs: %zu development, %zu test (%s, judged by %s)\n", development.size(), test.size(),
              options.codespellPath.c_str(), options.dictionaryPath.c_str());
  // The test is needed as well as the resize: without it a limit above the size would add empty
  // pairs, and the default limit would make resize throw.
  if (development.size() > options.limit)
    development.resize(options.limit);
  if (test.size() > options.limit)
    test.resize(options.limit);

  std::vector<std::unique_ptr<Suggester>> suggesters;
  std::string_view keys = options.suggesters;
  // Takes one key a turn. "ranked,aspell" has its comma at 6, giving "ranked" and leaving
  // "aspell"; then no comma is found, substr takes the rest and the empty view ends the loop. A
  // comma at the end is harmless, but an empty key between two commas is refused as unknown.
  while (!keys.empty()) {
    const std::size_t comma = keys.find(',');
    auto suggester = MakeSuggester(keys.substr(0, comma), options, error);
    if (!suggester) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    suggesters.push_back(std::move(suggester));
    keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
  }

  // The first call of each is left out of the table: the ranked suggester builds its tables
  // then, and the peers fill their caches.
  std::string firstCalls = "first call, not in the tables:";
  std::vector<std::string> suggestions;
  for (std::size_t s = 0; s < suggesters.size(); ++s) {
    const auto start = std::chrono::steady_clock::now();
    suggesters[s]->Suggest(kWarmUpWord, suggestions);
    firstCalls += (s == 0 ? " " : ", ") + std::string(suggesters[s]->Name()) + " " +
                  Fixed(MicrosSince(start), 1) + " µs";
  }
  std::puts(firstCalls.c_str());

  std::ofstream missesFile;
  if (!options.missesPath.empty()) {
    // Opened only when a path was given, so is_open below also tells whether misses are wanted.
    missesFile.open(options.missesPath);
    missesFile << "# half\tmisspelling\tcorrection\tplace (- not in six)\tverbalyn ranked's six\n";
    if (!missesFile) {
      std::fprintf(stderr, "cannot write %s\n", options.missesPath.c_str());
      return 1;
    }
  }
  std::ostream* misses = missesFile.is_open() ? &missesFile : nullptr;
  if (options.development) {
    std::printf("\ndevelopment half, %zu pairs by typed length: %s\n", development.size(),
                BucketCounts(development).c_str());
    // Flushed because RunHalf reports to stderr, which is not buffered: without it those lines
    // could appear above this heading when both go to the same place.
    std::fflush(stdout);
    RunHalf("dev", development, suggesters, misses);
  }
  if (options.test) {
    std::printf("\ntest half, %zu pairs by typed length: %s\n", test.size(), BucketCounts(test).c_str());
    std::fflush(stdout);
    RunHalf("test", test, suggesters, misses);
  }
  // Lines may still be waiting in the buffer, so a full disk may show only at this flush. It turns
  // a cut-off file into a failed run.
  if (misses != nullptr && !missesFile.flush()) {
    std::fprintf(stderr, "cannot write %s\n", options.missesPath.c_str());
    return 1;
  }
  return 0;
}

} // namespace

} // namespace verbalyn::bench

int main(int argc, char** argv) {
  verbalyn::bench::Options options;
  // Bad arguments exit with 2, which tells them apart from the 1 that Run returns when files or
  // suggesters fail.
  if (!verbalyn::bench::ParseOptions(argc, argv, options)) {
    std::fputs(verbalyn::bench::kUsage, stderr);
    return 2;
  }
  return verbalyn::bench::Run(options);
}
