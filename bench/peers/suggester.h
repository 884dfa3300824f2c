// One way of suggesting corrections, behind one call, so every suggester is timed and scored
// by the same loop.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace verbalyn::bench {

// How many suggestions count: the correction menu shows six.
constexpr std::size_t kComparedSuggestions = 6;

class Suggester {
public:
  virtual ~Suggester() = default;
  virtual std::string_view Name() const = 0;
  // Replaces `suggestions` with the first kComparedSuggestions for `word`, best first, as the
  // suggester gives them.
  virtual void Suggest(const std::string& word, std::vector<std::string>& suggestions) = 0;
};

} // namespace verbalyn::bench
