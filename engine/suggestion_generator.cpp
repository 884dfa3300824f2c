// The suggestion generator: single edits of the typed word in a fixed order, each tested against
// the main dictionary and the user dictionary, given back in the typed capitalisation. It keeps
// its place in the engine's work area between calls and allocates nothing.
#include <cstring>

#include "engine/char_classes.h"
#include "engine/spell_engine.h"

namespace verbalyn {

namespace {

std::size_t Length(const unsigned char* text) { return std::strlen(reinterpret_cast<const char*>(text)); }

void AppendPeriod(unsigned char* text) {
  const std::size_t n = Length(text);
  text[n] = '.';
  text[n + 1] = 0;
}

// Candidates with this beginning are never offered. Byte by byte: this runs for every candidate.
bool IsBlockedWord(const unsigned char* text) {
  return text[0] == 'f' && text[1] == 'u' && text[2] == 'c' && text[3] == 'k';
}

} // namespace

void SpellEngine::SuggestStart() {
  caseClass = static_cast<std::uint16_t>(MainDictionary::FoldWord(word, foldedWord));
  if (caseClass == CASE_MIXED)
    std::memcpy(foldedWord, word, Length(word) + 1);
  suggestPhase = PHASE_WORD;
  suggestPos = suggestLetter = suggestPending = 0;
  workLength = static_cast<std::int32_t>(Length(word));
  suggestHadPeriod = 0;
  if (workLength > 0 && word[workLength - 1] == '.') {
    --workLength;
    foldedWord[workLength] = 0;
    suggestHadPeriod = 1;
  }
}

// The user-dictionary test of the candidate: the stored entry replaces it, unless the entry
// carries capitals that the typed word does not justify.
static bool AcceptFromUserDictionary(SpellEngine& e) {
  unsigned char* const c = e.candidate;
  if (e.FindInUserDictionary(c, e.candidate) == 0) {
    if (e.suggestHadPeriod && CompareCaseBlind(c, e.foldedWord) == 0) {
      AppendPeriod(c);
      if (e.FindInUserDictionary(c, e.candidate) != 0)
        return true;
    }
    return false;
  }
  const int stored = MainDictionary::FoldWord(c, e.scratch);
  const int typed = e.caseClass;
  if (CompareCaseBlind(c, e.foldedWord) != 0) {
    if ((stored & CASE_UPPER) && !(typed & CASE_UPPER))
      return false;
    if ((stored & CASE_INITIAL) && !(typed & (CASE_INITIAL | CASE_UPPER)))
      return false;
    if (stored == CASE_MIXED && !(typed & (CASE_INITIAL | CASE_UPPER | CASE_MIXED)))
      return false;
  }
  Capitalize(c, typed | stored);
  const std::size_t n = Length(c);
  if (e.suggestHadPeriod && (n == 0 || c[n - 1] != '.'))
    AppendPeriod(c);
  return true;
}

// Writes the next candidate of phases 0 to 6 into `candidate` and answers true, or moves on to
// the next phase and answers false.
static bool NextEdit(SpellEngine& e) {
  const unsigned char* const w = e.foldedWord;
  unsigned char* const c = e.candidate;
  const std::int32_t n = e.workLength;
  const unsigned char* const alphabet = e.mainDictionary ? e.mainDictionary->alphabet : nullptr;
  const std::int32_t letters = e.mainDictionary ? e.mainDictionary->alphabetSize : 0;
  std::int32_t& p = e.suggestPos;
  std::int32_t& k = e.suggestLetter;
  auto nextPhase = [&e, &p, &k] {
    ++e.suggestPhase;
    p = k = 0;
    return false;
  };
  switch (e.suggestPhase) {
  case PHASE_WORD:
    std::memcpy(c, w, static_cast<std::size_t>(n) + 1);
    ++e.suggestPhase;
    p = k = 0;
    return true;
  case PHASE_DOUBLE:
    for (; p < n; ++p) {
      if (w[p + 1] == w[p])
        continue;
      std::memcpy(c, w, static_cast<std::size_t>(p) + 1);
      std::memcpy(c + p + 1, w + p, static_cast<std::size_t>(n - p) + 1);
      ++p;
      return true;
    }
    return nextPhase();
  case PHASE_UNDOUBLE:
    for (; p < n - 1; ++p) {
      if (w[p + 1] != w[p] || (p > 0 && w[p - 1] == w[p]))
        continue;
      std::memcpy(c, w, static_cast<std::size_t>(p) + 1);
      std::memcpy(c + p + 1, w + p + 2, static_cast<std::size_t>(n - p - 1));
      ++p;
      return true;
    }
    return nextPhase();
  case PHASE_TRANSPOSE:
    for (; p < n - 1; ++p) {
      if (w[p] == w[p + 1])
        continue;
      std::memcpy(c, w, static_cast<std::size_t>(n) + 1);
      c[p] = w[p + 1];
      c[p + 1] = w[p];
      ++p;
      return true;
    }
    return nextPhase();
  case PHASE_REPLACE:
    for (; p < n; ++p, k = 0) {
      for (; k < letters; ++k) {
        if (alphabet[k] == w[p])
          continue;
        std::memcpy(c, w, static_cast<std::size_t>(n) + 1);
        c[p] = alphabet[k++];
        return true;
      }
    }
    return nextPhase();
  case PHASE_INSERT:
    for (; p <= n; ++p, k = 0) {
      for (; k < letters; ++k) {
        if ((p > 0 && alphabet[k] == w[p - 1]) || alphabet[k] == w[p])
          continue;
        std::memcpy(c, w, static_cast<std::size_t>(p));
        c[p] = alphabet[k++];
        std::memcpy(c + p + 1, w + p, static_cast<std::size_t>(n - p) + 1);
        return true;
      }
    }
    return nextPhase();
  case PHASE_DELETE:
    for (; n >= 3 && p < n; ++p) {
      if (w[p] == w[p + 1] || (p > 0 && w[p] == w[p - 1]))
        continue;
      std::memcpy(c, w, static_cast<std::size_t>(p));
      std::memcpy(c + p, w + p + 1, static_cast<std::size_t>(n - p));
      ++p;
      return true;
    }
    return nextPhase();
  default:
    return nextPhase();
  }
}

// The next split of the source word into two dictionary words, with a space between them.
static bool NextSplit(SpellEngine& e) {
  const unsigned char* const w = e.foldedWord;
  const std::int32_t n = e.workLength;
  for (std::int32_t& p = e.suggestPos; e.mainDictionary && p < n - 1;) {
    const std::int32_t at = p++;
    std::memcpy(e.scratch, w, static_cast<std::size_t>(at) + 1);
    e.scratch[at + 1] = 0;
    if (!e.mainDictionary->Lookup(e.scratch) || !e.mainDictionary->Lookup(w + at + 1))
      continue;
    std::memcpy(e.candidate, w, static_cast<std::size_t>(at) + 1);
    e.candidate[at + 1] = ' ';
    std::memcpy(e.candidate + at + 2, w + at + 1, static_cast<std::size_t>(n - at));
    Capitalize(e.candidate, e.caseClass);
    return true;
  }
  e.suggestPhase = PHASE_DONE;
  e.suggestPos = e.suggestLetter = 0;
  return false;
}

int SpellEngine::SuggestNext() {
  if (suggestPending == 1) {
    suggestPending = 0;
    if (AcceptFromUserDictionary(*this))
      return 1;
  }
  for (;;) {
    if (suggestPhase >= PHASE_DONE) {
      // One more round for a capitalised word, on its capitalised form: this finds the words
      // that the dictionary holds with a capital.
      if (caseClass == (CASE_LOWER | CASE_INITIAL) && foldedWord[0] != word[0]) {
        foldedWord[0] = word[0];
        suggestPhase = PHASE_WORD;
        suggestPos = suggestLetter = suggestPending = 0;
        continue;
      }
      return 0;
    }
    if (suggestPhase == PHASE_SPLIT) {
      if (NextSplit(*this))
        return 1;
      continue;
    }
    if (!NextEdit(*this) || IsBlockedWord(candidate))
      continue;
    suggestPending = 1;
    if (mainDictionary && mainDictionary->LookupNear(candidate)) {
      if (suggestHadPeriod)
        AppendPeriod(candidate);
      Capitalize(candidate, caseClass);
      return 1;
    }
    suggestPending = 0;
    if (AcceptFromUserDictionary(*this))
      return 1;
  }
}

} // namespace verbalyn
