// Incremental construction of the minimal automaton over sorted input.
#include "engine/word_automaton.h"

namespace verbalyn {

// Builds the automaton in one pass over the sorted words. The states along the previous word's
// path stay open, because later words can still add edges to them. AddWord keeps the prefix shared
// with that word, lets ReplaceOrRegister fold the tail below it, then appends a chain for the new
// letters. The register stores ids but hashes the states behind them, so a registered state must
// not change. Finish folds the last path.
WordAutomaton::WordAutomaton() : register_(1024, Hash{this}, Equal{this}) { states_.emplace_back(); }

std::size_t WordAutomaton::Hash::operator()(std::uint32_t id) const {
  const State& state = automaton->states_[id];
  std::size_t h = state.final ? 0x9E3779B97F4A7C15ull : 0x7F4A7C159E3779B9ull;
  for (const Edge& edge : state.edges)
    h = (h ^ (edge.letter | (static_cast<std::size_t>(edge.target) << 8))) * 0x100000001B3ull;
  return h;
}

bool WordAutomaton::Equal::operator()(std::uint32_t a, std::uint32_t b) const {
  const State& x = automaton->states_[a];
  const State& y = automaton->states_[b];
  if (x.final != y.final || x.edges.size() != y.edges.size())
    return false;
  // Comparing targets by id is enough: children are folded before their parents, so equal suffixes
  // already share one id.
  for (std::size_t i = 0; i < x.edges.size(); ++i) {
    if (x.edges[i].letter != y.edges[i].letter || x.edges[i].target != y.edges[i].target)
      return false;
  }
  return true;
}

std::uint32_t WordAutomaton::NewState() {
  if (!free_.empty()) {
    const std::uint32_t id = free_.back();
    free_.pop_back();
    states_[id] = State{};
    return id;
  }
  states_.emplace_back();
  return static_cast<std::uint32_t>(states_.size() - 1);
}

void WordAutomaton::ReplaceOrRegister(std::uint32_t id) {
  // Walk down the path of last children first, then merge from the bottom up.
  std::vector<std::uint32_t> path;
  for (std::uint32_t at = id; !states_[at].edges.empty(); at = states_[at].edges.back().target)
    path.push_back(at);
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    Edge& last = states_[*it].edges.back();
    const std::uint32_t child = last.target;
    const auto found = register_.find(child);
    if (found != register_.end() && *found != child) {
      last.target = *found;
      // Cleared only after the lookup, which hashes this state. Its own targets are registered
      // states and stay in use.
      states_[child] = State{};
      free_.push_back(child);
    } else {
      register_.insert(child);
    }
  }
}

bool WordAutomaton::AddWord(std::string_view word) {
  if (word.empty() || (words_ > 0 && word <= std::string_view(previous_)))
    return false;
  // Common prefix with the previous word: those states stay open.
  std::size_t common = 0;
  std::uint32_t at = Root();
  while (common < word.size() && common < previous_.size() && word[common] == previous_[common]) {
    at = states_[at].edges.back().target;
    ++common;
  }
  // With "tap" then "top", the tail "ap" is registered here; Finish later finds the tail "op"
  // equal after its first letter, so both edges of the "t" state lead to one state.
  ReplaceOrRegister(at);
  for (std::size_t i = common; i < word.size(); ++i) {
    const std::uint32_t next = NewState();
    states_[at].edges.push_back({static_cast<unsigned char>(word[i]), next});
    at = next;
  }
  states_[at].final = true;
  previous_.assign(word);
  ++words_;
  return true;
}

void WordAutomaton::Finish() {
  ReplaceOrRegister(Root());
  register_.clear();
}

} // namespace verbalyn
