// Creation and destruction of the engine record, and its lookups in the three word lists.
#include "engine/spell_engine.h"

#include <new>

namespace verbalyn {

namespace {

// A list that cannot be allocated or reset becomes null, so lookups need only test the pointer.
// The ranked suggester is made on demand instead, at the first request that finds a loaded
// dictionary.
template <class List> std::unique_ptr<List> CreateList() {
  std::unique_ptr<List> list(new (std::nothrow) List);
  if (list && !list->Reset())
    list.reset();
  return list;
}

} // namespace

SpellEngine::SpellEngine()
    : userDictionary(CreateList<UserDictionary>()), skipList(CreateList<WordList>()),
      replaceList(CreateList<WordList>()) {}

SpellEngine::~SpellEngine() {
  // The suggester holds a reference to the main dictionary, so it goes first.
  rankedSuggester.reset();
  mainDictionary.reset();
  userDictionary.reset();
  skipList.reset();
  replaceList.reset();
}

int SpellEngine::SuggestRanked(const unsigned char* typed, std::span<char> out, int maxCount) {
  if (!mainDictionary || !mainDictionary->IsLoaded())
    return 0;
  // A changed address or image stamp forces new tables; after a failed Create the next call tries
  // again.
  if (!rankedSuggester || !rankedSuggester->IsFor(*mainDictionary))
    rankedSuggester = RankedSuggester::Create(*mainDictionary);
  return rankedSuggester ? rankedSuggester->Suggest(*this, typed, out, maxCount) : 0;
}

} // namespace verbalyn
