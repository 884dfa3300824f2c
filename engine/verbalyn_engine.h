/* The spelling engine's C interface: result codes, option bits and the exported SC_ calls of
 * libverbalyn.so. Words are NUL-terminated ISO 8859-1 bytes; paths are NUL-terminated UTF-16
 * (char16_t) of at most 260 units with the terminator. This header compiles as C and as C++. */
#ifndef VERBALYN_ENGINE_H
#define VERBALYN_ENGINE_H

#if defined(_WIN32)
#define VERBALYN_EXPORT __declspec(dllexport)
#else
#define VERBALYN_EXPORT __attribute__((visibility("default")))
#endif

/* Result codes of the calls that answer an unsigned short. */
#define SC_OK 0x0000
#define SC_ERR_MEMORY 0x8001
#define SC_ERR_FILE 0x8002
#define SC_ERR_NO_LIST 0x8005
#define SC_ERR_LIST_FULL 0x8006
#define SC_ERR_MAIN_DICT 0x8012

/* Option bits of SC_SpellOptions; the engine stores any value and reads only these. */
#define SC_OPT_DEFAULT 0x0001
#define SC_OPT_IGNORE_UPPERCASE 0x0002
#define SC_OPT_IGNORE_NUMBERS 0x0004
#define SC_OPT_IGNORE_ROMAN 0x0008
#define SC_OPT_IGNORE_INTERNET 0x0800

/* Longest path, in UTF-16 units, including the terminating NUL. */
#define SC_MAX_PATH 260

/* Error kinds that SC_SpellCheckBuffer reports in tagSCB.errorKind. */
#define SCB_NO_ERROR 0
#define SCB_BAD_CAPITALIZATION 5 /* known only in another capitalisation; see proposal */
#define SCB_WORD_NOT_FOUND 6
#define SCB_AUTO_REPLACE 7 /* a key of the replace list; proposal holds the replacement */

#ifdef __cplusplus
typedef char16_t SC_CHAR16;
#else
#include <stdbool.h>
#include <stdint.h>
/* The same 16-bit unit as C11's char16_t, spelt so that C99 can use it too. */
typedef uint_least16_t SC_CHAR16;
#endif

/* One check of a text buffer, owned by the caller. The scan begins at text and ends at its NUL;
 * after a report the caller resumes at text + errorOffset + tokenLength. */
typedef struct tagSCB {
  const char* text;            /* in: NUL-terminated ISO 8859-1 text */
  unsigned short textLength;   /* in: not read by the engine */
  char* proposal;              /* in: caller's buffer; out: the proposal for kinds 5 and 7 */
  unsigned short proposalSize; /* in: 255 by convention; not read by the engine */
  unsigned short errorKind;    /* out: SCB_ kind, SCB_NO_ERROR at the end of the text */
  unsigned short errorOffset;  /* out: where the reported token starts, from text */
  unsigned short wordLength;   /* out: the word without trailing punctuation or period */
  unsigned short tokenLength;  /* out: the whole token */
  unsigned short reserved;     /* neither read nor written */
  unsigned short fixedA;       /* out: 1 with every report */
  unsigned short fixedB;       /* out: 6 with every report */
} SCB;

#ifdef __cplusplus
extern "C" {
#endif

/* Creates an engine and stores its handle; stores NULL when memory runs out. Always SC_OK.
 * The caller owns the handle and gives it back with SC_SpellClose. */
VERBALYN_EXPORT unsigned short SC_SpellInit(void** handle);
/* Destroys the engine, saving a modified user dictionary (silently), and stores NULL. Accepts
 * a NULL pointer and a pointer to a NULL handle. */
VERBALYN_EXPORT void SC_SpellClose(void** handle);
/* Sets the option bits; does nothing for a NULL handle. */
VERBALYN_EXPORT void SC_SpellOptions(void* handle, long bits);
/* Loads the main dictionary file, replacing one already open. SC_ERR_MAIN_DICT when it cannot
 * be opened, read or held in memory, or is no sound dictionary image. */
VERBALYN_EXPORT unsigned short SC_SpellOpenMdr(void* handle, const SC_CHAR16* path);
/* Releases the main dictionary, if one is open. Always SC_OK. */
VERBALYN_EXPORT unsigned short SC_SpellCloseMdr(void* handle);
/* Binds the user dictionary to a file, creating it empty when missing, and adds its words. The
 * path stays bound even when reading fails. SC_ERR_NO_LIST after SC_SpellCloseUdr. */
VERBALYN_EXPORT unsigned short SC_SpellOpenUdr(void* handle, const SC_CHAR16* path);
/* Saves the user dictionary and releases it. When saving fails, answers SC_ERR_FILE and keeps it
 * if force is 0; with force set releases it anyway and answers SC_OK. The file is never left
 * half written. SC_OK when the user dictionary is already closed. */
VERBALYN_EXPORT unsigned short SC_SpellCloseUdr(void* handle, int force);
/* Adds a word to the user dictionary, which then counts as modified. SC_ERR_LIST_FULL when it
 * cannot be stored; SC_ERR_NO_LIST after SC_SpellCloseUdr. */
VERBALYN_EXPORT unsigned short SC_SpellAddUdr(void* handle, const unsigned char* word);
/* Adds a word to the skip list ("Ignore All"), which lasts as long as the handle. */
VERBALYN_EXPORT unsigned short SC_SpellAddSkip(void* handle, const unsigned char* word);
/* Adds a replacement pair. SC_ERR_LIST_FULL when the two hold more than 82 bytes together; a
 * word that already has a replacement keeps it. */
VERBALYN_EXPORT unsigned short SC_SpellAddReplace(void* handle, const unsigned char* word,
                                                  const unsigned char* replacement);
/* Empties the skip list and the replace list; the user dictionary is not touched. */
VERBALYN_EXPORT void SC_SpellFlushLists(void* handle);
/* Writes the next suggestion into text and answers 1, or answers 0 when there is none. A
 * non-empty text (at most 25 characters) starts the suggestions for that word; an empty text
 * asks for the next one. The buffer must hold one character more than the word, and its NUL. */
VERBALYN_EXPORT int SC_SpellSuggest(void* handle, char* text);
/* Finds the next problem in scb->text and reports it in scb. Always SC_OK. */
VERBALYN_EXPORT unsigned short SC_SpellCheckBuffer(void* handle, SCB* scb);
/* True when the file begins with the main dictionary magic "VQDX" and a zero byte. */
VERBALYN_EXPORT bool SC_IsValidDictionary(const SC_CHAR16* path);

/* Extensions of the engine, beside the calls above. */

/* Most suggestions SC_SpellSuggestRanked gives for one word. */
#define SC_MAX_RANKED_SUGGESTIONS 16

/* Ranked suggestions for word (NUL-terminated, at most 25 characters): the likeliest corrections
 * from the main dictionary, the user dictionary and the skip list, best first, in the typed
 * capitalisation, a final period given back. Writes up to maxCount of them (at most
 * SC_MAX_RANKED_SUGGESTIONS) into buffer, each followed by its NUL, and answers how many it
 * wrote; a suggestion that would not fit in bufferSize bytes ends the list there. Answers 0 for a
 * NULL handle, word or buffer, a bufferSize or maxCount below 1, a longer word, or when no main
 * dictionary is open. Independent of
 * SC_SpellSuggest: neither disturbs the other's place. The first call on a dictionary reads its
 * commonness file (beside the .vld, extension .vlc) and numbers its words; later calls allocate
 * nothing. */
VERBALYN_EXPORT int SC_SpellSuggestRanked(void* handle, const char* word, char* buffer, int bufferSize,
                                          int maxCount);

#ifdef __cplusplus
}
#endif

#endif /* VERBALYN_ENGINE_H */
