// The exported SC_ calls: C linkage over the SpellEngine record. No exception crosses here;
// every allocation asks for memory without throwing.
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include "engine/dictionary_format.h"
#include "engine/host_file.h"
#include "engine/spell_engine.h"
#include "engine/verbalyn_engine.h"

using verbalyn::SpellEngine;

namespace {

// A null handle stays null through the cast, so each caller's test of the result covers it.
SpellEngine* Engine(void* handle) { return static_cast<SpellEngine*>(handle); }

} // namespace

extern "C" {

// Running out of memory still answers SC_OK: the sign of failure is a null *handle, which the
// other calls accept and treat as an engine that is not there.
unsigned short SC_SpellInit(void** handle) {
  if (handle != nullptr)
    *handle = new (std::nothrow) SpellEngine;
  return SC_OK;
}

void SC_SpellClose(void** handle) {
  if (handle == nullptr)
    return;
  // Deleting null does nothing, so a handle whose SC_SpellInit got no memory can be closed too,
  // and clearing the caller's variable makes a second close through it harmless.
  delete Engine(*handle);
  *handle = nullptr;
}

void SC_SpellOptions(void* handle, long bits) {
  if (SpellEngine* engine = Engine(handle))
    engine->options = static_cast<std::uint32_t>(bits);
}

unsigned short SC_SpellOpenMdr(void* handle, const SC_CHAR16* path) {
  SpellEngine* engine = Engine(handle);
  if (engine == nullptr)
    return SC_ERR_MAIN_DICT;
  // One main dictionary per handle: a second open replaces the first rather than leaking it.
  engine->rankedSuggester.reset();
  // The old dictionary goes before the new one is read, so an open that fails leaves the handle
  // with no main dictionary rather than the previous one.
  engine->mainDictionary.reset();
  std::unique_ptr<verbalyn::MainDictionary> dictionary(new (std::nothrow) verbalyn::MainDictionary(path));
  if (!dictionary)
    return SC_ERR_MAIN_DICT;
  const unsigned short result = dictionary->Load();
  if (result != SC_OK)
    return result;
  // Only a dictionary that loaded completely is handed to the engine; on the early return above,
  // the unique_ptr frees it.
  engine->mainDictionary = std::move(dictionary);
  return SC_OK;
}

unsigned short SC_SpellCloseMdr(void* handle) {
  if (SpellEngine* engine = Engine(handle)) {
    engine->rankedSuggester.reset();
    engine->mainDictionary.reset();
  }
  return SC_OK;
}

unsigned short SC_SpellOpenUdr(void* handle, const SC_CHAR16* path) {
  SpellEngine* engine = Engine(handle);
  if (engine == nullptr || !engine->userDictionary)
    return SC_ERR_NO_LIST;
  return engine->userDictionary->Open(path);
}

unsigned short SC_SpellCloseUdr(void* handle, int force) {
  SpellEngine* engine = Engine(handle);
  if (engine == nullptr || !engine->userDictionary)
    return SC_OK;
  // With force 0 a failed save leaves the list open, so its words are kept and the caller can try
  // again. Any other value gives the list up and answers SC_OK even when this save failed.
  const unsigned short result = engine->userDictionary->Save();
  if (result != SC_OK && force == 0)
    return result;
  engine->userDictionary.reset(); // tries once more, silently, when still modified
  return SC_OK;
}

unsigned short SC_SpellAddUdr(void* handle, const unsigned char* word) {
  SpellEngine* engine = Engine(handle);
  if (engine == nullptr || !engine->userDictionary)
    return SC_ERR_NO_LIST;
  return word ? engine->userDictionary->AddWord(word) : SC_ERR_LIST_FULL;
}

unsigned short SC_SpellAddSkip(void* handle, const unsigned char* word) {
  SpellEngine* engine = Engine(handle);
  if (engine == nullptr || !engine->skipList)
    return SC_ERR_NO_LIST;
  return word ? engine->skipList->AddWord(word) : SC_ERR_LIST_FULL;
}

unsigned short SC_SpellAddReplace(void* handle, const unsigned char* word, const unsigned char* replacement) {
  SpellEngine* engine = Engine(handle);
  if (engine == nullptr || !engine->replaceList)
    return SC_ERR_NO_LIST;
  return word && replacement ? engine->replaceList->AddPair(word, replacement) : SC_ERR_LIST_FULL;
}

void SC_SpellFlushLists(void* handle) {
  SpellEngine* engine = Engine(handle);
  if (engine == nullptr)
    return;
  // A list whose fresh storage cannot be had is left empty; it takes memory at its next word.
  if (engine->skipList)
    engine->skipList->Reset();
  if (engine->replaceList)
    engine->replaceList->Reset();
}

// `text` carries the word in and the candidate out. A non-empty text starts a new search, an empty
// one asks the running search for its next candidate: pass "teh" first, then set text[0] to 0
// before each further call, or the candidate just returned is taken as a new word.
int SC_SpellSuggest(void* handle, char* text) {
  SpellEngine* engine = Engine(handle);
  if (engine == nullptr || text == nullptr)
    return 0;
  // The scan reads at most kMaxSuggestLength + 1 bytes, so a length above the maximum means that
  // no terminator was found within them.
  std::size_t length = 0;
  while (length <= SpellEngine::kMaxSuggestLength && text[length] != 0)
    ++length;
  if (length > SpellEngine::kMaxSuggestLength)
    return 0; // the generator keeps its place
  if (length > 0) {
    std::memcpy(engine->word, text, length + 1);
    engine->SuggestStart();
  }
  if (!engine->SuggestNext())
    return 0;
  std::memcpy(text, engine->candidate, std::strlen(reinterpret_cast<const char*>(engine->candidate)) + 1);
  return 1;
}

unsigned short SC_SpellCheckBuffer(void* handle, SCB* scb) {
  SpellEngine* engine = Engine(handle);
  // This test comes first because the branch for a missing engine writes to the record, reporting
  // no error.
  if (scb == nullptr)
    return SC_OK;
  if (engine == nullptr)
    scb->errorKind = SCB_NO_ERROR;
  else
    engine->CheckBuffer(*scb);
  return SC_OK;
}

// Tells by the leading magic bytes alone; the rest of the file is not looked at. The exclusive
// lock is not waited for, so a file that another opener holds locked also gets false.
bool SC_IsValidDictionary(const SC_CHAR16* path) {
  verbalyn::HostFile file = verbalyn::HostFile::OpenExisting(path, verbalyn::FileSharing::Exclusive);
  if (!file.IsOpen())
    return false;
  std::uint8_t header[verbalyn::kDictionaryHeaderSize];
  const long read = file.ReadUpTo(header);
  // The size is cast to long to keep the comparison signed: a failed read gives -1, which as an
  // unsigned value would pass for a very long one.
  return read >= static_cast<long>(sizeof verbalyn::kDictionaryMagic) &&
         std::memcmp(header, verbalyn::kDictionaryMagic, sizeof verbalyn::kDictionaryMagic) == 0;
}

int SC_SpellSuggestRanked(void* handle, const char* word, char* buffer, int bufferSize, int maxCount) {
  SpellEngine* engine = Engine(handle);
  if (engine == nullptr || word == nullptr || buffer == nullptr || bufferSize < 1 || maxCount < 1)
    return 0;
  // bufferSize is known to be at least 1 here, so the cast to size_t cannot turn a negative size
  // into a huge span.
  return engine->SuggestRanked(reinterpret_cast<const unsigned char*>(word),
                               std::span<char>(buffer, static_cast<std::size_t>(bufferSize)),
                               maxCount < SC_MAX_RANKED_SUGGESTIONS ? maxCount : SC_MAX_RANKED_SUGGESTIONS);
}

} // extern "C"
