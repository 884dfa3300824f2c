// Arbitrary bytes as the commonness side file of a fixed small dictionary: a file is refused or
// taken, every level read is in range and out-of-range numbers answer 0, and a file that is taken
// is exactly the one BuildCommonnessFile writes for its levels (the format has one form).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/commonness_file.h"
#include "engine/dictionary_builder.h"

namespace {

void Require(bool condition) {
  if (!condition)
    std::abort();
}

// The seven words of the worked example; the seeds were written for this image by
// `verbalyn dict build --commonness`.
const std::vector<std::uint8_t>& Image() {
  static const std::vector<std::uint8_t> image = [] {
    const verbalyn::DictionaryBuildResult built =
        verbalyn::BuildMainDictionary({"ab", "abs", "ado", "cab", "cabs", "cado", "quiet"});
    Require(built.ok);
    return built.image;
  }();
  return image;
}
constexpr std::uint32_t kWordCount = 7;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  verbalyn::CommonnessTable table;
  const auto status = table.Adopt(file, Image(), kWordCount);
  Require(table.IsLoaded() == (status == verbalyn::CommonnessTable::Status::Loaded));
  Require(status != verbalyn::CommonnessTable::Status::Missing &&
          status != verbalyn::CommonnessTable::Status::Unreadable);
  Require(table.Level(kWordCount) == 0 && table.Level(UINT32_MAX) == 0);
  if (!table.IsLoaded()) {
    Require(table.Level(0) == 0);
    return 0;
  }
  std::vector<std::uint8_t> levels;
  for (std::uint32_t i = 0; i < kWordCount; ++i) {
    Require(table.Level(i) <= verbalyn::kMaxCommonnessLevel);
    levels.push_back(static_cast<std::uint8_t>(table.Level(i)));
  }
  Require(verbalyn::BuildCommonnessFile(Image(), levels) ==
          std::vector<std::uint8_t>(file.begin(), file.end()));
  return 0;
}
