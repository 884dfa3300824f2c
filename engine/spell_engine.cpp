// Creation and destruction of the engine record, and its lookups in the three word lists.
#include "engine/spell_engine.h"

#include <new>

namespace verbalyn {

namespace {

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
  rankedSuggester.reset();
  mainDictionary.reset();
  userDictionary.reset();
  skipList.reset();
  replaceList.reset();
}

unsigned short SpellEngine::FindInUserDictionary(const unsigned char* key,
                                                 std::span<unsigned char> out) const {
  return userDictionary ? userDictionary->Find(key, out) : 0;
}

unsigned short SpellEngine::FindInSkipList(const unsigned char* key, std::span<unsigned char> out) const {
  return skipList ? skipList->Find(key, out) : 0;
}

unsigned short SpellEngine::FindReplacement(const unsigned char* key, std::span<unsigned char> out) const {
  return replaceList ? static_cast<unsigned short>(replaceList->FindReplacement(key, out)) : 0;
}

int SpellEngine::SuggestRanked(const unsigned char* typed, std::span<char> out, int maxCount) {
  if (!mainDictionary || !mainDictionary->IsLoaded())
    return 0;
  if (!rankedSuggester || !rankedSuggester->IsFor(*mainDictionary))
    rankedSuggester = RankedSuggester::Create(*mainDictionary);
  return rankedSuggester ? rankedSuggester->Suggest(*this, typed, out, maxCount) : 0;
}

} // namespace verbalyn
