// Collects the distinct entries of one grouped table (letter sets or letter strings) and lays
// them out: one group per width, the most used groups and entries first, since lookups walk
// the groups in order to find an index.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace verbalyn {

class GroupedTableBuilder {
public:
  // Counts one use of `entry` (1 to 255 bytes).
  void Use(const std::string& entry) { ++uses_[entry]; }
  std::size_t DistinctEntries() const { return uses_.size(); }
  // The distinct entries, most used first (ties in byte order).
  std::vector<std::string> ByUse() const;

  // Fixes the indices; afterwards Index and Serialize may be used.
  void Finish();
  // Global index of an entry counted with Use.
  unsigned Index(const std::string& entry) const { return index_.at(entry); }
  std::vector<std::uint8_t> Serialize() const;

private:
  std::map<std::string, std::uint64_t> uses_;
  std::map<std::string, unsigned> index_;
  std::vector<std::pair<unsigned, std::vector<std::string>>> groups_; // width, entries
};

} // namespace verbalyn
