// From the minimal automaton to the bytes of a .vld image.
//
// Every state with children is laid out once, at its first place in preorder (its home); every
// other place that reaches it holds a link. States without children cost at most three bytes and
// are copied wherever they are reached, since a link would cost as much. Chains of single
// children through unshared states fold into the chunk of one node.
#include "engine/dictionary_builder.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <map>
#include <set>

#include "engine/dictionary_format.h"
#include "engine/grouped_table_builder.h"
#include "engine/word_automaton.h"

namespace verbalyn {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;
constexpr std::size_t kMaxTableEntries = kMaxTableIndex + 1;

enum class SlotKind : std::uint8_t { Home, Copy, Link };

struct Slot {
  unsigned char letter = 0;
  std::uint32_t state = kNone;
  SlotKind kind = SlotKind::Link;
  std::uint32_t node = kNone; // Home: the child's node; Copy: the copied node
  std::uint8_t linkSize = 3;
  std::uint64_t position = 0;
  // Reached straight from its parent's offset list, with no bytes of its own: the offset names
  // a link or copy of the same state at another place (shareSlot), or the state's node.
  bool direct = false;
  bool keep = false;  // its bytes are stepped over or end an extent: it may not go direct
  bool named = false; // another slot's offset names it: it stays
  // Words its parent orders before it: a place that two parents reach must be numbered alike.
  std::uint64_t before = 0;
  const Slot* shareSlot = nullptr;
  std::uint32_t shareNode = kNone;
};

struct Node {
  bool leaf = false;
  unsigned char leafLetter = 0;
  bool endHere = false;
  bool endAfterChunk = false;
  std::string chunk;
  std::string finals;
  std::vector<Slot> children;
  bool sequential = false;
  bool detached = false; // laid out away from its home slot (pool or overflow), reached only by links
  std::uint32_t ownSize = 0;
  std::uint64_t extent = 0;
  std::uint32_t skipCost = 1;
  std::uint64_t position = 0;
  std::uint64_t prefixes = 0; // beginnings of words that lead to the state whose children it holds
};

bool IsLiteral(const std::string& letters) {
  return !letters.empty() && letters.size() <= 2 && static_cast<unsigned char>(letters[0]) < 0x80;
}

class Builder {
public:
  // `letterUses` counts each byte's occurrences in the words: sets list common letters first,
  // so that lookups find them sooner, in one order everywhere, so that equal sets share entries.
  Builder(const WordAutomaton& automaton, const DictionaryBuildOptions& options,
          const std::array<std::uint64_t, 256>& letterUses)
      : automaton_(automaton), options_(options), letterUses_(letterUses) {}

  DictionaryBuildResult Build();

private:
  struct Facts {
    std::string finals;                     // letters that end a word and lead nowhere
    std::vector<WordAutomaton::Edge> edges; // letters that lead on
  };

  const WordAutomaton::State& StateOf(std::uint32_t id) const { return automaton_.StateAt(id); }
  void Analyse();
  bool Copyable(std::uint32_t state) const { return facts_[state].edges.empty(); }
  bool Leafable(std::uint32_t state) const {
    const Facts& f = facts_[state];
    return !StateOf(state).final && f.edges.empty() && f.finals.size() == 1 &&
           static_cast<unsigned char>(f.finals[0]) < 0x80;
  }
  bool StorableChunk(const std::string& letters) const {
    return IsLiteral(letters) || !limitStrings_ || allowedStrings_.count(letters) != 0;
  }
  Node MakeNode(std::uint32_t state) const;
  std::uint32_t PlaceNode(std::uint32_t state);
  void PlaceAll();
  void Measure(std::uint32_t node);
  void MeasureChildren(std::vector<Slot>& children);
  std::uint64_t SlotExtent(const Slot& slot) const;
  std::uint64_t Assign(std::uint32_t node, std::uint64_t position);
  std::uint64_t AssignSlots(std::vector<Slot>& children, std::uint64_t position);
  bool UpdateLinkSizes();
  void CollectTables();
  void EmitNode(std::uint32_t node, std::uint64_t position, std::vector<std::uint8_t>& out) const;
  void EmitSlot(const Slot& slot, std::vector<std::uint8_t>& out) const;
  // A field holds its letters itself when they can be written so, or names the table's entry
  // for them; the root's letters always name an entry.
  enum class FieldForm { LiteralWhenPossible, Reference };
  void WriteField(std::vector<std::uint8_t>& out, std::uint64_t at, const std::string& letters,
                  const GroupedTableBuilder& table, FieldForm form) const;
  std::uint64_t LinkTarget(const Slot& slot) const { return nodes_[homeNode_[slot.state]].position; }
  // A slot holds a link when its state lives elsewhere: at another slot, or detached.
  bool IsLinkSlot(const Slot& slot) const {
    return slot.kind == SlotKind::Link || (slot.kind == SlotKind::Home && nodes_[slot.node].detached);
  }
  bool IsInlineSlot(const Slot& slot) const { return !slot.direct && !IsLinkSlot(slot); }
  // Where the parent's offset to the slot points.
  std::uint64_t OffsetTarget(const Slot& slot) const {
    if (!slot.direct)
      return slot.position;
    return slot.shareSlot != nullptr ? slot.shareSlot->position : nodes_[slot.shareNode].position;
  }
  void MarkKept(std::vector<Slot>& children, bool sequential, bool nodeKept);
  bool ShareByOffset();
  void Layout();
  void ChoosePool();
  void MergeLetterSets();

  bool Before(unsigned char a, unsigned char b) const {
    if (!letterCost_.empty() && letterCost_[a] != letterCost_[b])
      return letterCost_[a] < letterCost_[b];
    return letterUses_[a] != letterUses_[b] ? letterUses_[a] > letterUses_[b] : a < b;
  }
  void OrderLettersForSkipping();
  bool ChooseSequential(const Node& node, std::uint64_t skipBeforeLast) const;
  void DetachDearChildren(Node& node);

  const WordAutomaton& automaton_;
  DictionaryBuildOptions options_;
  std::array<std::uint64_t, 256> letterUses_;
  // How dear a letter's children are to step over against how often lookups go to them, over
  // all nodes of a first layout; when set, sets list the cheap and popular letters first.
  std::vector<double> letterCost_;
  std::vector<Facts> facts_;
  std::vector<std::uint32_t> inDegree_;
  std::vector<std::uint64_t> wordsFrom_; // words accepted from each state
  std::vector<std::uint64_t> prefixes_;  // beginnings of words that lead to each state
  std::vector<std::uint32_t> homeNode_;
  std::vector<std::uint32_t> copyNode_;
  std::vector<Node> nodes_;
  std::vector<Slot> rootSlots_;
  std::string rootLetters_;
  std::vector<std::uint32_t> overflow_; // detached because a child offset could not reach them
  std::vector<std::uint32_t> pool_;     // detached into the first 8 KB, where short links reach
  std::uint32_t firstRootHome_ = kNone; // the first letter's sub-tree, moved behind the pool
  bool limitStrings_ = false;
  bool reorderChildren_ = false;
  bool frozen_ = false; // the order of children and the choice of sequential ones are final
  std::set<std::string> allowedStrings_;
  std::uint32_t deadState_ = kNone;
  std::map<std::string, std::string> supersets_; // a set of children -> the larger entry that holds it
  GroupedTableBuilder sets_;
  GroupedTableBuilder strings_;
  std::uint64_t rootSize_ = 0;
  std::uint64_t nodeAreaSize_ = 0;
};

void Builder::Analyse() {
  const std::uint32_t capacity = automaton_.StateCapacity();
  // One more state than the automaton's: the dead end of letters a set holds for another node.
  deadState_ = capacity;
  facts_.assign(capacity + 1, {});
  inDegree_.assign(capacity + 1, 0);
  // Visit the live states only: freed slots are reachable from nowhere.
  std::vector<bool> seen(capacity, false);
  std::vector<std::uint32_t> stack = {automaton_.Root()};
  seen[automaton_.Root()] = true;
  while (!stack.empty()) {
    const std::uint32_t id = stack.back();
    stack.pop_back();
    for (const auto& edge : StateOf(id).edges) {
      const auto& target = StateOf(edge.target);
      if (target.final && target.edges.empty() && id != automaton_.Root()) {
        facts_[id].finals.push_back(static_cast<char>(edge.letter));
      } else {
        facts_[id].edges.push_back(edge);
        ++inDegree_[edge.target];
      }
      if (!seen[edge.target]) {
        seen[edge.target] = true;
        stack.push_back(edge.target);
      }
    }
  }
  for (Facts& f : facts_) {
    std::sort(f.finals.begin(), f.finals.end(), [this](char a, char b) {
      return Before(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
    });
    std::sort(f.edges.begin(), f.edges.end(),
              [this](const auto& a, const auto& b) { return Before(a.letter, b.letter); });
    // Two letters fit a literal field only when the first is below 0x80.
    if (f.finals.size() == 2 && static_cast<unsigned char>(f.finals[0]) >= 0x80)
      std::swap(f.finals[0], f.finals[1]);
    if (f.edges.size() == 2 && f.edges[0].letter >= 0x80)
      std::swap(f.edges[0], f.edges[1]);
  }
  // Words below each state, counted in post-order.
  wordsFrom_.assign(capacity + 1, 0);
  std::vector<std::uint8_t> done(capacity, 0);
  std::vector<std::uint32_t> postOrder;
  std::vector<std::pair<std::uint32_t, std::size_t>> walk = {{automaton_.Root(), 0}};
  while (!walk.empty()) {
    auto& [id, next] = walk.back();
    const auto& edges = StateOf(id).edges;
    if (next < edges.size()) {
      const std::uint32_t child = edges[next++].target;
      if (!done[child])
        walk.push_back({child, 0});
      continue;
    }
    std::uint64_t count = StateOf(id).final ? 1 : 0;
    for (const auto& edge : edges)
      count += wordsFrom_[edge.target];
    wordsFrom_[id] = count;
    done[id] = 1;
    postOrder.push_back(id);
    walk.pop_back();
  }
  // Beginnings reaching each state, parents before children.
  prefixes_.assign(capacity + 1, 0);
  prefixes_[automaton_.Root()] = 1;
  for (auto it = postOrder.rbegin(); it != postOrder.rend(); ++it) {
    for (const auto& edge : StateOf(*it).edges)
      prefixes_[edge.target] += prefixes_[*it];
  }
}

Node Builder::MakeNode(std::uint32_t state) const {
  Node node;
  if (state == deadState_)
    return node; // a bare header: no word ends here or goes on
  // Follow the chain of single children through states nobody else reaches.
  std::string letters;
  std::uint32_t end = state;
  for (;;) {
    const Facts& f = facts_[end];
    if (!f.finals.empty() || f.edges.size() != 1 || (end != state && StateOf(end).final))
      break;
    const std::uint32_t next = f.edges[0].target;
    if (inDegree_[next] != 1 && !Copyable(next))
      break;
    letters.push_back(static_cast<char>(f.edges[0].letter));
    end = next;
    if (letters.size() == kMaxDictionaryWordLength)
      break;
  }
  // A one-letter chunk ending in a leaf costs more than a child leaf.
  if (letters.size() == 1 && Leafable(end)) {
    letters.clear();
    end = state;
  }
  if (!letters.empty() && !StorableChunk(letters)) {
    const std::size_t keep =
        static_cast<unsigned char>(letters[0]) < 0x80 ? std::min<std::size_t>(2, letters.size()) : 0;
    letters.resize(keep);
    end = state;
    for (char c : letters) {
      (void)c;
      end = facts_[end].edges[0].target;
    }
  }
  if (letters.empty() && Leafable(state)) {
    node.leaf = true;
    node.leafLetter = static_cast<unsigned char>(facts_[state].finals[0]);
    return node;
  }
  node.endHere = StateOf(state).final;
  node.chunk = letters;
  node.endAfterChunk = !letters.empty() && StateOf(end).final;
  node.finals = facts_[end].finals;
  node.prefixes = prefixes_[end];
  for (const auto& edge : facts_[end].edges) {
    Slot slot;
    slot.letter = edge.letter;
    slot.state = edge.target;
    node.children.push_back(slot);
  }
  // A set held inside a larger table entry: the entry's other letters lead to the dead end.
  if (node.children.size() >= 3 && !supersets_.empty()) {
    std::string letters;
    for (const Slot& slot : node.children)
      letters.push_back(static_cast<char>(slot.letter));
    const auto found = supersets_.find(letters);
    if (found != supersets_.end()) {
      std::vector<Slot> children;
      std::size_t next = 0;
      for (const char c : found->second) {
        if (next < node.children.size() && node.children[next].letter == static_cast<unsigned char>(c)) {
          children.push_back(node.children[next++]);
        } else {
          Slot dead;
          dead.letter = static_cast<unsigned char>(c);
          dead.state = deadState_;
          children.push_back(dead);
        }
      }
      node.children = std::move(children);
    }
  }
  return node;
}

void Builder::MergeLetterSets() {
  // Each set of three or more children is a table entry of its own unless a larger entry holds
  // it; a node whose set is held so pays for each extra letter a dead-end child: one byte when
  // its children are sequential, three with an offset list. Largest sets first, each joins the
  // group whose union saves the most bytes, or starts one.
  std::map<std::string, double> deadCost;
  for (const Node& node : nodes_) {
    if (node.leaf || node.children.size() < 3)
      continue;
    std::string letters;
    for (const Slot& slot : node.children)
      letters.push_back(static_cast<char>(slot.letter));
    deadCost[letters] += node.sequential ? 1.0 : options_.mergedSetOffsetDeadCost;
  }
  struct Group {
    std::bitset<256> letters;
    double deadCost = 0;
    std::vector<std::string> members;
  };
  std::vector<std::pair<std::string, double>> sets(deadCost.begin(), deadCost.end());
  std::stable_sort(sets.begin(), sets.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  std::vector<Group> groups;
  for (const auto& [letters, cost] : sets) {
    std::bitset<256> mask;
    for (const char c : letters)
      mask.set(static_cast<unsigned char>(c));
    Group* best = nullptr;
    double bestGain = 0;
    for (Group& group : groups) {
      const double missing = double((group.letters & ~mask).count()); // dead ends for this set
      const double added = double((mask & ~group.letters).count());   // new letters of the group
      const double gain = double(letters.size()) - added - cost * missing - group.deadCost * added;
      if (gain > bestGain) {
        bestGain = gain;
        best = &group;
      }
    }
    if (best == nullptr) {
      groups.push_back({mask, cost, {letters}});
      continue;
    }
    best->letters |= mask;
    best->deadCost += cost;
    best->members.push_back(letters);
  }
  supersets_.clear();
  for (const Group& group : groups) {
    if (group.members.size() < 2)
      continue;
    std::string all;
    for (unsigned c = 0; c < 256; ++c) {
      if (group.letters.test(c))
        all.push_back(static_cast<char>(c));
    }
    std::sort(all.begin(), all.end(), [this](char a, char b) {
      return Before(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
    });
    for (const std::string& member : group.members) {
      if (member != all)
        supersets_[member] = all;
    }
  }
}

std::uint32_t Builder::PlaceNode(std::uint32_t state) {
  const std::uint32_t id = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back(MakeNode(state));
  homeNode_[state] = id;
  for (std::size_t i = 0; i < nodes_[id].children.size(); ++i) {
    const std::uint32_t child = nodes_[id].children[i].state;
    SlotKind kind;
    std::uint32_t target = kNone;
    if (Copyable(child)) {
      if (copyNode_[child] == kNone) {
        copyNode_[child] = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back(MakeNode(child));
      }
      kind = SlotKind::Copy;
      target = copyNode_[child];
    } else if (homeNode_[child] == kNone) {
      kind = SlotKind::Home;
      target = PlaceNode(child); // may grow nodes_: index again below
    } else {
      kind = SlotKind::Link;
    }
    nodes_[id].children[i].kind = kind;
    nodes_[id].children[i].node = target;
  }
  return id;
}

void Builder::PlaceAll() {
  nodes_.clear();
  overflow_.clear();
  pool_.clear();
  firstRootHome_ = kNone;
  rootSlots_.clear();
  rootLetters_.clear();
  homeNode_.assign(automaton_.StateCapacity() + 1, kNone);
  copyNode_.assign(automaton_.StateCapacity() + 1, kNone);
  // Lookup scans the first letters in order: the letters that begin most words come first.
  std::vector<WordAutomaton::Edge> first = facts_[automaton_.Root()].edges;
  std::stable_sort(first.begin(), first.end(), [this](const auto& a, const auto& b) {
    return wordsFrom_[a.target] > wordsFrom_[b.target];
  });
  for (const auto& edge : first) {
    Slot slot;
    slot.letter = edge.letter;
    slot.state = edge.target;
    rootLetters_.push_back(static_cast<char>(edge.letter));
    rootSlots_.push_back(slot);
  }
  for (std::size_t i = 0; i < rootSlots_.size(); ++i) {
    const std::uint32_t child = rootSlots_[i].state;
    if (Copyable(child)) {
      if (copyNode_[child] == kNone) {
        copyNode_[child] = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back(MakeNode(child));
      }
      rootSlots_[i].kind = SlotKind::Copy;
      rootSlots_[i].node = copyNode_[child];
    } else if (homeNode_[child] == kNone) {
      rootSlots_[i].kind = SlotKind::Home;
      rootSlots_[i].node = PlaceNode(child);
    } else {
      rootSlots_[i].kind = SlotKind::Link;
    }
  }
}

std::uint64_t Builder::SlotExtent(const Slot& slot) const {
  if (slot.direct)
    return 0;
  switch (slot.kind) {
  case SlotKind::Home:
    return nodes_[slot.node].detached ? slot.linkSize : nodes_[slot.node].extent;
  case SlotKind::Copy:
    return nodes_[slot.node].extent;
  case SlotKind::Link:
    return slot.linkSize;
  }
  return 0;
}

void Builder::MeasureChildren(std::vector<Slot>& children) {
  for (Slot& slot : children) {
    if (slot.kind != SlotKind::Link && !nodes_[slot.node].detached)
      Measure(slot.node);
  }
}

void Builder::Measure(std::uint32_t id) {
  MeasureChildren(nodes_[id].children);
  Node& node = nodes_[id];
  if (node.leaf) {
    node.ownSize = 1;
    node.extent = 1;
    node.skipCost = 1;
    return;
  }
  const std::size_t k = node.children.size();
  auto skipCostOf = [this](const Slot& slot) -> std::uint32_t {
    if (slot.kind == SlotKind::Home && !nodes_[slot.node].detached)
      return nodes_[slot.node].skipCost;
    return 1;
  };
  // Two children sit in a literal field in either order: put the cheaper one to skip first, so
  // that more nodes can do without an offset list; weighing lookups, the one with the smaller
  // cost to skip for each word below it (which keeps the steps of lookups over it fewest).
  if (k == 2 && node.children[1].letter < 0x80 && !frozen_) {
    const Slot& a = node.children[0];
    const Slot& b = node.children[1];
    const bool swap = options_.skipWorkPerByte > 0 ? std::uint64_t{skipCostOf(a)} * wordsFrom_[b.state] >
                                                         std::uint64_t{skipCostOf(b)} * wordsFrom_[a.state]
                                                   : skipCostOf(a) > skipCostOf(b);
    if (swap)
      std::swap(node.children[0], node.children[1]);
  }
  // Larger sets are table entries: they may be reordered only before the tables are made. The
  // child that is dearest to skip goes last, where nothing has to skip it.
  if (k >= 3 && reorderChildren_ && options_.dearestChildLast && !frozen_) {
    std::size_t dearest = 0;
    for (std::size_t i = 1; i < k; ++i) {
      if (skipCostOf(node.children[i]) > skipCostOf(node.children[dearest]))
        dearest = i;
    }
    if (skipCostOf(node.children[dearest]) > skipCostOf(node.children[k - 1]))
      std::rotate(node.children.begin() + static_cast<std::ptrdiff_t>(dearest),
                  node.children.begin() + static_cast<std::ptrdiff_t>(dearest) + 1, node.children.end());
  }
  if (k >= 2 && options_.detachWorkPerByte > 0 && options_.skipWorkPerByte > 0 && !frozen_)
    DetachDearChildren(node);
  std::uint64_t skipBeforeLast = 0;
  for (std::size_t i = 0; i + 1 < k; ++i)
    skipBeforeLast += skipCostOf(node.children[i]);
  if (!frozen_)
    node.sequential = k >= 2 && ChooseSequential(node, skipBeforeLast);

  // Child offsets reach 65535 bytes past their list: move big sub-trees out until they fit.
  if (k >= 2 && !node.sequential) {
    for (;;) {
      std::uint64_t before = 0;
      std::size_t tooFar = k;
      for (std::size_t i = 0; i + 1 < k; ++i) {
        before += SlotExtent(node.children[i]);
        if (before > kChildOffsetReach) {
          tooFar = i + 1;
          break;
        }
      }
      if (tooFar == k)
        break;
      std::size_t biggest = k;
      for (std::size_t i = 0; i < tooFar; ++i) {
        const Slot& slot = node.children[i];
        if (slot.kind == SlotKind::Home && !nodes_[slot.node].detached &&
            (biggest == k || SlotExtent(slot) > SlotExtent(node.children[biggest])))
          biggest = i;
      }
      nodes_[node.children[biggest].node].detached = true;
      overflow_.push_back(node.children[biggest].node);
    }
  }

  std::uint32_t own = 1;
  if (!node.chunk.empty())
    own += 2;
  if (!node.finals.empty())
    own += 2;
  if (k > 0)
    own += 2;
  if (k >= 2 && !node.sequential)
    own += 2 * static_cast<std::uint32_t>(k - 1);
  node.ownSize = own;
  node.extent = own;
  for (const Slot& slot : node.children)
    node.extent += SlotExtent(slot);
  std::uint64_t skip = 1;
  if (k > 0)
    skip += node.sequential ? skipBeforeLast + skipCostOf(node.children[k - 1])
                            : skipCostOf(node.children[k - 1]);
  node.skipCost = static_cast<std::uint32_t>(std::min<std::uint64_t>(skip, UINT32_MAX));
}

void Builder::DetachDearChildren(Node& node) {
  // Sequential children with one or two sub-trees that are dear to step over: moving those out
  // behind a link (three bytes each, one step to skip) may cost less than an offset list.
  const std::size_t k = node.children.size();
  std::vector<double> skip(k), reach(k);
  for (std::size_t i = 0; i < k; ++i) {
    const Slot& slot = node.children[i];
    const bool inline_ = slot.kind == SlotKind::Home && !nodes_[slot.node].detached;
    skip[i] = inline_ ? nodes_[slot.node].skipCost : 1;
    reach[i] = double(wordsFrom_[slot.state]);
  }
  const double scale = double(node.prefixes) * 1e6 / double(wordsFrom_[automaton_.Root()]);
  auto work = [&] {
    double before = 0, steps = 0;
    for (std::size_t i = 0; i < k; ++i) {
      steps += before * reach[i];
      before += skip[i];
    }
    return steps * scale;
  };
  const double offsetCost = options_.skipWorkPerByte * double(2 * (k - 1));
  double sequentialCost = work();
  if (sequentialCost <= offsetCost)
    return;
  std::vector<std::size_t> chosen;
  for (;;) {
    // The child whose move out saves the most steps of lookups, a link's step for those that go to it.
    double after = 0, bestGain = 0;
    std::size_t best = k;
    for (std::size_t i = k; i-- > 0;) {
      const Slot& slot = node.children[i];
      if (slot.kind == SlotKind::Home && !nodes_[slot.node].detached && skip[i] > 1 &&
          std::find(chosen.begin(), chosen.end(), i) == chosen.end()) {
        const double gain = ((skip[i] - 1) * after - reach[i] * options_.linkStepWork) * scale;
        if (gain > bestGain) {
          bestGain = gain;
          best = i;
        }
      }
      after += reach[i];
    }
    if (best == k || bestGain <= options_.detachWorkPerByte * 3)
      break;
    chosen.push_back(best);
    skip[best] = 1;
    sequentialCost = work() + options_.skipWorkPerByte * 3 * double(chosen.size());
  }
  if (chosen.empty() || sequentialCost > offsetCost)
    return;
  for (std::size_t i : chosen) {
    nodes_[node.children[i].node].detached = true;
    overflow_.push_back(node.children[i].node);
  }
}

bool Builder::ChooseSequential(const Node& node, std::uint64_t skipBeforeLast) const {
  if (skipBeforeLast > options_.sequentialSkipBudget)
    return false;
  if (options_.skipWorkPerByte <= 0)
    return true;
  // The nodes that lookups of held words step over here, per million lookups, against the two
  // bytes an offset saves for each child after the first.
  auto skipCostOf = [this](const Slot& slot) -> std::uint64_t {
    return slot.kind == SlotKind::Home && !nodes_[slot.node].detached ? nodes_[slot.node].skipCost : 1;
  };
  std::uint64_t before = 0;
  double steps = 0;
  for (const Slot& slot : node.children) {
    steps += double(before) * double(wordsFrom_[slot.state]);
    before += skipCostOf(slot);
  }
  const double perMillion = steps * double(node.prefixes) * 1e6 / double(wordsFrom_[automaton_.Root()]);
  return perMillion <= options_.skipWorkPerByte * double(2 * (node.children.size() - 1));
}

std::uint64_t Builder::AssignSlots(std::vector<Slot>& children, std::uint64_t position) {
  for (Slot& slot : children) {
    slot.position = position;
    if (slot.direct)
      continue;
    if ((slot.kind == SlotKind::Home && !nodes_[slot.node].detached) || slot.kind == SlotKind::Copy)
      Assign(slot.node, position);
    position += SlotExtent(slot);
  }
  return position;
}

std::uint64_t Builder::Assign(std::uint32_t id, std::uint64_t position) {
  nodes_[id].position = position;
  return AssignSlots(nodes_[id].children, position + nodes_[id].ownSize);
}

bool Builder::UpdateLinkSizes() {
  bool changed = false;
  auto update = [&](Slot& slot) {
    if (!IsLinkSlot(slot))
      return;
    const std::uint8_t size = LinkTarget(slot) <= kShortLinkReach ? 2 : 3;
    if (size != slot.linkSize) {
      slot.linkSize = size;
      changed = true;
    }
  };
  for (Slot& slot : rootSlots_)
    update(slot);
  for (Node& node : nodes_) {
    for (Slot& slot : node.children)
      update(slot);
  }
  return changed;
}

void Builder::CollectTables() {
  sets_ = {};
  strings_ = {};
  if (!rootLetters_.empty())
    sets_.Use(rootLetters_);
  for (const Node& node : nodes_) {
    if (node.leaf)
      continue;
    if (!node.chunk.empty() && !IsLiteral(node.chunk))
      strings_.Use(node.chunk);
    if (!node.finals.empty() && !IsLiteral(node.finals))
      sets_.Use(node.finals);
    std::string letters;
    for (const Slot& slot : node.children)
      letters.push_back(static_cast<char>(slot.letter));
    if (!letters.empty() && !IsLiteral(letters))
      sets_.Use(letters);
  }
}

void Builder::WriteField(std::vector<std::uint8_t>& out, std::uint64_t at, const std::string& letters,
                         const GroupedTableBuilder& table, FieldForm form) const {
  if (form == FieldForm::LiteralWhenPossible && IsLiteral(letters)) {
    out[at] = static_cast<std::uint8_t>(letters[0]);
    out[at + 1] = letters.size() == 2 ? static_cast<std::uint8_t>(letters[1]) : 0;
    return;
  }
  const unsigned index = table.Index(letters);
  out[at] = static_cast<std::uint8_t>(kLetterFieldReference | (index >> 8));
  out[at + 1] = static_cast<std::uint8_t>(index & 0xFF);
}

void Builder::EmitSlot(const Slot& slot, std::vector<std::uint8_t>& out) const {
  if (slot.direct)
    return;
  if (IsInlineSlot(slot)) {
    EmitNode(slot.node, slot.position, out); // a copy is written at every place that holds it
    return;
  }
  const std::uint64_t target = LinkTarget(slot);
  std::uint8_t* p = out.data() + slot.position;
  if (slot.linkSize == 2) {
    p[0] = static_cast<std::uint8_t>(NF_LINK | (target >> 8));
    p[1] = static_cast<std::uint8_t>(target & 0xFF);
  } else {
    p[0] = static_cast<std::uint8_t>(NF_LINK | NF_LONG | (target >> 16));
    p[1] = static_cast<std::uint8_t>(target & 0xFF);
    p[2] = static_cast<std::uint8_t>((target >> 8) & 0xFF);
  }
}

void Builder::EmitNode(std::uint32_t id, std::uint64_t position, std::vector<std::uint8_t>& out) const {
  const Node& node = nodes_[id];
  std::uint64_t p = position;
  if (node.leaf) {
    out[p] = static_cast<std::uint8_t>(NF_LEAF | node.leafLetter);
    return;
  }
  const std::size_t k = node.children.size();
  std::uint8_t h = 0;
  if (node.endHere)
    h |= NF_END_HERE;
  if (!node.chunk.empty())
    h |= NF_CHUNK;
  if (node.endAfterChunk)
    h |= NF_END_AFTER_CHUNK;
  if (!node.finals.empty())
    h |= NF_FINALS;
  if (k > 0)
    h |= NF_CHILDREN;
  if (node.sequential)
    h |= NF_SEQUENTIAL;
  out[p++] = h;
  if (!node.chunk.empty()) {
    WriteField(out, p, node.chunk, strings_, FieldForm::LiteralWhenPossible);
    p += 2;
  }
  if (!node.finals.empty()) {
    WriteField(out, p, node.finals, sets_, FieldForm::LiteralWhenPossible);
    p += 2;
  }
  if (k > 0) {
    std::string letters;
    for (const Slot& slot : node.children)
      letters.push_back(static_cast<char>(slot.letter));
    WriteField(out, p, letters, sets_, FieldForm::LiteralWhenPossible);
    p += 2;
    if (!node.sequential && k >= 2) {
      const std::uint64_t listEnd = p + 2 * (k - 1);
      for (std::size_t i = 1; i < k; ++i) {
        const std::uint64_t offset = OffsetTarget(node.children[i]) - listEnd;
        out[p++] = static_cast<std::uint8_t>(offset & 0xFF);
        out[p++] = static_cast<std::uint8_t>(offset >> 8);
      }
    }
  }
  for (const Slot& slot : node.children)
    EmitSlot(slot, out);
}

void Builder::Layout() {
  for (std::uint32_t id : pool_)
    Measure(id);
  if (firstRootHome_ != kNone)
    Measure(firstRootHome_);
  MeasureChildren(rootSlots_);
  for (std::size_t i = 0; i < overflow_.size(); ++i)
    Measure(overflow_[i]); // may add to overflow_

  // Sub-tree 0 must begin right after the root; with a pool it is a link to its sub-tree,
  // which follows the pool.
  std::uint64_t position = rootSize_;
  std::size_t next = 0;
  if (!rootSlots_.empty()) {
    rootSlots_[0].position = position;
    if (IsInlineSlot(rootSlots_[0]))
      Assign(rootSlots_[0].node, position);
    position += SlotExtent(rootSlots_[0]);
    next = 1;
  }
  auto place = [&](std::uint32_t id) {
    Assign(id, position);
    position += nodes_[id].extent;
  };
  for (std::uint32_t id : pool_)
    place(id);
  if (firstRootHome_ != kNone)
    place(firstRootHome_);
  for (; next < rootSlots_.size(); ++next) {
    Slot& slot = rootSlots_[next];
    slot.position = position;
    if (IsInlineSlot(slot))
      Assign(slot.node, position);
    position += SlotExtent(slot);
  }
  for (std::uint32_t id : overflow_)
    place(id);
  nodeAreaSize_ = position;
}

void Builder::MarkKept(std::vector<Slot>& children, bool sequential, bool nodeKept) {
  // A sequential node's children are stepped over to reach the later ones, and the last child
  // of a node that is stepped over is where its extent ends: those stay in place.
  const std::size_t k = children.size();
  for (std::size_t i = 0; i < k; ++i) {
    Slot& slot = children[i];
    slot.keep = (sequential && i + 1 < k) || (nodeKept && i + 1 == k);
    if (slot.kind == SlotKind::Home && !nodes_[slot.node].detached) {
      Node& node = nodes_[slot.node];
      MarkKept(node.children, node.sequential, slot.keep);
    }
  }
}

bool Builder::ShareByOffset() {
  // Root sub-trees and detached nodes are measured by the layout checks: they keep their extents.
  for (Slot& slot : rootSlots_) {
    slot.keep = true;
    if (slot.kind == SlotKind::Home && !nodes_[slot.node].detached)
      MarkKept(nodes_[slot.node].children, nodes_[slot.node].sequential, true);
  }
  for (Node& node : nodes_) {
    if (node.detached)
      MarkKept(node.children, node.sequential, true);
  }
  // Word numbers are kept by place: the words a parent orders before a child, which two
  // parents of one place must agree on (a node reached only by links has none yet: kFree).
  constexpr std::uint64_t kFree = UINT64_MAX, kUnusable = UINT64_MAX - 1;
  std::vector<std::uint64_t> homeBefore(homeNode_.size(), kUnusable);
  for (Node& node : nodes_) {
    if (node.leaf)
      continue;
    std::uint64_t words = (node.endHere ? 1 : 0) + (node.endAfterChunk ? 1 : 0) + node.finals.size();
    for (Slot& slot : node.children) {
      slot.before = words;
      words += wordsFrom_[slot.state];
      if (slot.kind == SlotKind::Home)
        homeBefore[slot.state] = nodes_[slot.node].detached ? kFree : slot.before;
    }
  }
  for (const Slot& slot : rootSlots_) {
    if (slot.kind == SlotKind::Home)
      homeBefore[slot.state] = nodes_[slot.node].detached ? kFree : kUnusable;
  }
  // Every place that holds a state's link or copy, or its node, from the last one back: an
  // offset may name the nearest one behind its list, within reach, instead of a link of its own.
  struct Place {
    std::uint64_t position;
    Slot* slot; // null for a state's node
    std::uint32_t state;
    std::uint64_t listEnd; // where the parent's offsets count from; UINT64_MAX when it may not go direct
  };
  std::vector<Place> places;
  for (Node& node : nodes_) {
    const std::size_t k = node.children.size();
    if (node.leaf || k == 0)
      continue;
    const bool offsets = k >= 2 && !node.sequential;
    const std::uint64_t listEnd = node.position + node.ownSize;
    for (std::size_t i = 0; i < k; ++i) {
      Slot& slot = node.children[i];
      if (!IsLinkSlot(slot) && slot.kind != SlotKind::Copy)
        continue;
      if (slot.direct) { // named a free node in an earlier round: it is numbered so now
        if (slot.shareSlot == nullptr)
          homeBefore[slot.state] = slot.before;
        continue;
      }
      const bool free = offsets && i > 0 && !slot.keep && !slot.named;
      places.push_back({slot.position, &slot, slot.state, free ? listEnd : UINT64_MAX});
    }
  }
  for (std::uint32_t state = 0; state < homeNode_.size(); ++state) {
    if (homeNode_[state] != kNone && homeBefore[state] != kUnusable)
      places.push_back({nodes_[homeNode_[state]].position, nullptr, state, UINT64_MAX});
  }
  std::stable_sort(places.begin(), places.end(),
                   [](const Place& a, const Place& b) { return a.position > b.position; });
  std::vector<const Place*> nearest(automaton_.StateCapacity() + 1, nullptr);
  bool changed = false;
  for (const Place& place : places) {
    const Place* other = nearest[place.state];
    if (place.listEnd != UINT64_MAX && other != nullptr && other->position >= place.listEnd &&
        other->position - place.listEnd <= kChildOffsetReach) {
      std::uint64_t& numbered = other->slot != nullptr ? other->slot->before : homeBefore[other->state];
      if (numbered == kFree)
        numbered = place.slot->before;
      if (numbered == place.slot->before) {
        place.slot->direct = true;
        place.slot->shareSlot = other->slot;
        place.slot->shareNode = other->slot == nullptr ? homeNode_[other->state] : kNone;
        if (other->slot != nullptr)
          other->slot->named = true;
        changed = true;
        continue;
      }
    }
    nearest[place.state] = &place;
  }
  return changed;
}

void Builder::ChoosePool() {
  // How many links reach each node, and which node holds each one inline.
  std::vector<std::uint32_t> links(nodes_.size(), 0), parent(nodes_.size(), kNone);
  auto count = [&](const Slot& slot, std::uint32_t holder) {
    if (slot.kind == SlotKind::Link)
      ++links[homeNode_[slot.state]];
    else if (slot.kind == SlotKind::Home)
      parent[slot.node] = holder;
  };
  for (const Slot& slot : rootSlots_)
    count(slot, kNone);
  for (std::uint32_t id = 0; id < nodes_.size(); ++id) {
    for (const Slot& slot : nodes_[id].children)
      count(slot, id);
  }
  // A pooled node turns each of its links from three bytes into two, and its home slot into a
  // link: worth it from three links up. Densest first, as long as the first 8 KB hold them.
  std::vector<std::uint32_t> candidates;
  for (std::uint32_t id = 0; id < nodes_.size(); ++id) {
    if (links[id] >= 3 && !nodes_[id].detached && parent[id] != kNone)
      candidates.push_back(id);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [&](std::uint32_t a, std::uint32_t b) {
    return (links[a] - 2) * nodes_[b].extent > (links[b] - 2) * nodes_[a].extent;
  });
  std::vector<bool> pooled(nodes_.size(), false);
  const std::uint64_t capacity = kShortLinkReach + 1 - rootSize_ - 3;
  std::uint64_t used = 0;
  for (std::uint32_t id : candidates) {
    if (used + nodes_[id].extent > capacity)
      continue;
    bool inside = false; // already in the pool through an ancestor
    for (std::uint32_t up = parent[id]; up != kNone && !inside; up = parent[up])
      inside = pooled[up];
    if (inside)
      continue;
    pooled[id] = true;
    nodes_[id].detached = true;
    pool_.push_back(id);
    used += nodes_[id].extent;
  }
  if (pool_.empty() || rootSlots_.empty())
    return;
  if (rootSlots_[0].kind == SlotKind::Home && !nodes_[rootSlots_[0].node].detached) {
    firstRootHome_ = rootSlots_[0].node;
    nodes_[firstRootHome_].detached = true;
  }
  Layout();
}

void Builder::OrderLettersForSkipping() {
  std::array<double, 256> cost{}, reach{};
  for (const Node& node : nodes_) {
    if (node.leaf || node.children.size() < 2)
      continue;
    for (const Slot& slot : node.children) {
      const double skip =
          slot.kind == SlotKind::Home && !nodes_[slot.node].detached ? nodes_[slot.node].skipCost : 1;
      cost[slot.letter] += skip * double(node.prefixes);
      reach[slot.letter] += double(wordsFrom_[slot.state]) * double(node.prefixes);
    }
  }
  letterCost_.assign(256, 0);
  for (unsigned c = 0; c < 256; ++c)
    letterCost_[c] = reach[c] > 0 ? cost[c] / reach[c] : 0;
}

DictionaryBuildResult Builder::Build() {
  DictionaryBuildResult result;
  Analyse();
  auto place = [this] {
    PlaceAll();
    reorderChildren_ = true;
    Layout();
    reorderChildren_ = false;
  };
  place();
  if (options_.orderLettersForSkipping) {
    OrderLettersForSkipping();
    Analyse();
    place();
  }
  if (options_.mergeLetterSets && !options_.dearestChildLast) {
    MergeLetterSets();
    place();
  }

  // Chunks not written as literals live in LetterStrings, which names at most 32768 entries:
  // keep the most used, and cut the others to literals and single-letter nodes.
  CollectTables();
  if (strings_.DistinctEntries() > kMaxTableEntries) {
    const std::vector<std::string> byUse = strings_.ByUse();
    allowedStrings_ = std::set<std::string>(byUse.begin(), byUse.begin() + kMaxTableEntries);
    limitStrings_ = true;
    place();
    CollectTables();
  }
  if (sets_.DistinctEntries() > kMaxTableEntries) {
    result.error = "too many distinct letter sets for the dictionary format (" +
                   std::to_string(sets_.DistinctEntries()) + ", at most 32768)";
    return result;
  }
  sets_.Finish();
  strings_.Finish();
  result.letterSetEntries = sets_.DistinctEntries();
  result.letterStringEntries = strings_.DistinctEntries();
  result.chunksCut = limitStrings_;

  // Sizes and positions, then shorter links wherever the target now lies within reach; moving
  // links only shrinks the layout, so this settles.
  const std::size_t k = rootSlots_.size();
  rootSize_ = 1 + 2 + (k > 0 ? 4 * (k - 1) : 0);
  Layout();
  ChoosePool();
  // A link made short stays valid: later rounds only move targets closer to the start.
  for (int round = 0; round < 16 && UpdateLinkSizes(); ++round)
    Layout();
  // Then offsets that name links and copies laid out elsewhere; the layout only shrinks, so
  // every offset made so stays within reach.
  if (options_.shareByOffsets) {
    frozen_ = true;
    for (int round = 0; round < 2 && ShareByOffset(); ++round) {
      Layout();
      for (int links = 0; links < 16 && UpdateLinkSizes(); ++links)
        Layout();
    }
  }
  auto tooFar = [&](const Slot& slot) { return IsLinkSlot(slot) && LinkTarget(slot) > kLongLinkReach; };
  bool unreachable = std::any_of(rootSlots_.begin(), rootSlots_.end(), tooFar);
  for (const Node& node : nodes_)
    unreachable = unreachable || std::any_of(node.children.begin(), node.children.end(), tooFar);
  if (unreachable) {
    result.error = "the word list is too large for the dictionary format (links beyond 2 MB)";
    return result;
  }

  std::vector<std::uint8_t>& out = result.image;
  out.assign(kDictionaryHeaderSize, 0);
  std::memcpy(out.data(), kDictionaryMagic, sizeof kDictionaryMagic);
  const std::vector<std::uint8_t> sets = sets_.Serialize();
  const std::vector<std::uint8_t> strings = strings_.Serialize();
  out.insert(out.end(), sets.begin(), sets.end());
  out.insert(out.end(), strings.begin(), strings.end());

  std::vector<std::uint8_t> area(nodeAreaSize_, 0);
  area[0] = 0; // root header: no skipped field
  if (k == 0) {
    area[1] = kLetterFieldReference; // names no entry: nothing is a word
    area[2] = 0;
  } else {
    WriteField(area, 1, rootLetters_, sets_, FieldForm::Reference);
    for (std::size_t i = 1; i < k; ++i) {
      const std::uint64_t offset = rootSlots_[i].position - rootSize_;
      for (int b = 0; b < 4; ++b)
        area[3 + 4 * (i - 1) + b] = static_cast<std::uint8_t>(offset >> (8 * b));
    }
    for (const Slot& slot : rootSlots_)
      EmitSlot(slot, area);
    for (const auto* list : {&pool_, &overflow_}) {
      for (std::uint32_t id : *list)
        EmitNode(id, nodes_[id].position, area);
    }
    if (firstRootHome_ != kNone)
      EmitNode(firstRootHome_, nodes_[firstRootHome_].position, area);
  }
  out.insert(out.end(), area.begin(), area.end());
  result.pooledNodes = pool_.size();
  result.overflowNodes = overflow_.size();
  result.ok = true;
  return result;
}

} // namespace

DictionaryBuildResult BuildMainDictionary(const std::vector<std::string>& words,
                                          const DictionaryBuildOptions& options) {
  return BuildMainDictionary(WordsOf(words), options);
}

DictionaryBuildResult BuildMainDictionary(const WordSource& next, const DictionaryBuildOptions& options,
                                          std::size_t* stored) {
  DictionaryBuildResult result;
  WordAutomaton automaton;
  std::array<std::uint64_t, 256> letterUses{};
  for (std::string word; next(word);) {
    for (const char c : word)
      ++letterUses[static_cast<unsigned char>(c)];
    if (word.size() > kMaxDictionaryWordLength || word.find('\0') != std::string::npos ||
        !automaton.AddWord(word)) {
      result.error = "words must be non-empty, at most 255 bytes, without NUL, and strictly ascending";
      return result;
    }
  }
  automaton.Finish();
  if (stored != nullptr)
    *stored = automaton.WordCount();
  Builder builder(automaton, options, letterUses);
  return builder.Build();
}

} // namespace verbalyn
