// The minimal acyclic automaton of a sorted word list, built incrementally (each finished
// suffix is merged with an equal one already registered), as the dictionary compiler's input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace verbalyn {

class WordAutomaton {
public:
  struct Edge {
    unsigned char letter;
    std::uint32_t target;
  };
  struct State {
    bool final = false;
    std::vector<Edge> edges; // ascending by letter
  };

  WordAutomaton();

  // Words must come in strictly ascending byte order and be non-empty; AddWord answers false
  // (and adds nothing) otherwise.
  bool AddWord(std::string_view word);
  // Merges the last word's suffix; afterwards only the read accessors below may be used.
  void Finish();

  std::uint32_t Root() const { return 0; }
  const State& StateAt(std::uint32_t id) const { return states_[id]; }
  // Ids below this may be live states; freed ones are reachable from nowhere.
  std::uint32_t StateCapacity() const { return static_cast<std::uint32_t>(states_.size()); }
  std::size_t WordCount() const { return words_; }

private:
  struct Hash {
    const WordAutomaton* automaton;
    std::size_t operator()(std::uint32_t id) const;
  };
  struct Equal {
    const WordAutomaton* automaton;
    bool operator()(std::uint32_t a, std::uint32_t b) const;
  };

  std::uint32_t NewState();
  // Replaces the last child of `id`, and recursively its last children, by registered equals.
  void ReplaceOrRegister(std::uint32_t id);

  std::vector<State> states_;
  std::vector<std::uint32_t> free_;
  std::unordered_set<std::uint32_t, Hash, Equal> register_;
  std::string previous_;
  std::size_t words_ = 0;
};

} // namespace verbalyn
