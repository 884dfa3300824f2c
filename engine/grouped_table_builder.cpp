// Layout of a grouped table: G, the widths, the 16-bit counts, then the entries group by group.
#include "engine/grouped_table_builder.h"

#include <algorithm>

namespace verbalyn {

// The map hands out its entries in byte order and the stable sort keeps that order among equal
// counts: with a used 2 times, b 5 and c 2, the result is b, a, c.
std::vector<std::string> GroupedTableBuilder::ByUse() const {
  std::vector<std::string> entries;
  for (const auto& [entry, uses] : uses_)
    entries.push_back(entry);
  std::stable_sort(entries.begin(), entries.end(),
                   [this](const std::string& a, const std::string& b) { return uses_.at(a) > uses_.at(b); });
  return entries;
}

// Groups are ranked by the summed uses of their entries, not by their best entry. With "ab" used 3
// times, "cd" 2 and "x" 4, width 2 leads with 5 uses, so ab, cd and x get the indices 0, 1 and 2.
void GroupedTableBuilder::Finish() {
  std::map<unsigned, std::uint64_t> usesByWidth;
  for (const auto& [entry, uses] : uses_)
    usesByWidth[static_cast<unsigned>(entry.size())] += uses;
  std::vector<unsigned> widths;
  for (const auto& [width, uses] : usesByWidth)
    widths.push_back(width);
  std::stable_sort(widths.begin(), widths.end(),
                   [&](unsigned a, unsigned b) { return usesByWidth[a] > usesByWidth[b]; });

  const std::vector<std::string> byUse = ByUse();
  groups_.clear();
  index_.clear();
  unsigned next = 0;
  for (unsigned width : widths) {
    std::vector<std::string> entries;
    for (const std::string& entry : byUse) {
      if (entry.size() == width)
        entries.push_back(entry);
    }
    // Numbering runs on across groups, in the same order in which Serialize writes the entries.
    for (const std::string& entry : entries)
      index_[entry] = next++;
    groups_.emplace_back(width, std::move(entries));
  }
}

std::vector<std::uint8_t> GroupedTableBuilder::Serialize() const {
  std::vector<std::uint8_t> bytes;
  bytes.push_back(static_cast<std::uint8_t>(groups_.size()));
  for (const auto& [width, entries] : groups_)
    bytes.push_back(static_cast<std::uint8_t>(width));
  for (const auto& [width, entries] : groups_) {
    // Counts go low byte first: 300 entries become 0x2C, 0x01.
    bytes.push_back(static_cast<std::uint8_t>(entries.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(entries.size() >> 8));
  }
  // No separators are needed, as widths and counts give each entry's place. The example at Finish
  // yields 2, 2, 1, 2, 0, 1, 0 and then "abcdx".
  for (const auto& [width, entries] : groups_) {
    for (const std::string& entry : entries)
      bytes.insert(bytes.end(), entry.begin(), entry.end());
  }
  return bytes;
}

} // namespace verbalyn
