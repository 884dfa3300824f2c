/* A C99 client of libverbalyn.so: includes the engine header as C, links the library and
 * drives every exported call once. Run with a scratch directory; exits 0 when all is well. */
#include <stdio.h>
#include <string.h>

#include "engine/verbalyn_engine.h"

/* Takes the engine through one session from plain C. It writes a tiny dictionary and an empty user
   dictionary to the scratch directory, opens both, adds words, checks a text, closes everything
   and reads the user dictionary back. A failed check is printed and counted here and the run goes
   on, so one run can show several failures. The exit code is 1 if there were failures and 2 if the
   directory argument is missing. */
static int failures = 0;

/* The do-while makes the macro a single statement, so it can stand after an if without braces. The
   condition is evaluated once, so calls may be placed in it. */
#define CHECK(condition)                                                                                     \
  do {                                                                                                       \
    if (!(condition)) {                                                                                      \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition);                                        \
      ++failures;                                                                                            \
    }                                                                                                        \
  } while (0)

/* dir + "/" + name as a NUL-terminated UTF-16 path; ASCII names only. */
static void MakePath(SC_CHAR16* out, const char* dir, const char* name) {
  size_t n = 0;
  const char* p;
  /* Stops two short of the end to leave room for the slash and the null. A path that is too long
     is cut without notice. */
  for (p = dir; *p && n < SC_MAX_PATH - 2; ++p)
    out[n++] = (unsigned char)*p;
  out[n++] = '/';
  for (p = name; *p && n < SC_MAX_PATH - 1; ++p)
    out[n++] = (unsigned char)*p;
  out[n] = 0;
}

static int WriteFile(const char* dir, const char* name, const void* bytes, size_t size) {
  char host[1024];
  FILE* file;
  snprintf(host, sizeof host, "%s/%s", dir, name);
  file = fopen(host, "wb");
  if (file == NULL)
    return 0;
  fwrite(bytes, 1, size, file);
  /* Buffered bytes may reach the disk only on closing, so a failed write can show up here first. */
  return fclose(file) == 0;
}

static size_t ReadFile(const char* dir, const char* name, char* out, size_t room) {
  char host[1024];
  size_t n;
  FILE* file;
  snprintf(host, sizeof host, "%s/%s", dir, name);
  file = fopen(host, "rb");
  if (file == NULL)
    return 0;
  /* Reads one byte less than the room, for the null that makes the result a C string. */
  n = fread(out, 1, room - 1, file);
  out[n] = 0;
  fclose(file);
  return n;
}

int main(int argc, char** argv) {
  /* The smallest sound dictionary image: the header, one letter set {a}, no strings, and a
   * root whose only first letter leads to a leaf "b": the one word "ab". */
  unsigned char image[148 + 5 + 1 + 5];
  SC_CHAR16 dictionaryPath[SC_MAX_PATH], userPath[SC_MAX_PATH], magicPath[SC_MAX_PATH];
  void* handle = NULL;
  char suggestion[256] = "ab";
  char proposal[256] = "";
  char text[64];
  SCB scb;
  const char* dir;

  if (argc != 2) {
    fprintf(stderr, "usage: c_interface_check SCRATCH_DIR\n");
    return 2;
  }
  dir = argv[1];
  memset(image, 0, sizeof image);
  memcpy(image, "VQDX", 4);
  /* The literal is split so that the hex escape does not take in the "a". The sizes given to
     memcpy leave out the literals' terminating nulls, and the parts fill the image without gaps:
     148 + 5 + 1 + 5 = 159 bytes. */
  memcpy(image + 148,
         "\x01\x01\x01\x00"
         "a",
         5);
  image[153] = 0x00;
  memcpy(image + 154, "\x00\x80\x00\xE2\x00", 5); /* root {a}, then the leaf "b" */
  CHECK(WriteFile(dir, "c.vld", image, sizeof image));
  CHECK(WriteFile(dir, "magic.vld", "VQDX", 5));
  CHECK(WriteFile(dir, "c.udr", "", 0));
  MakePath(dictionaryPath, dir, "c.vld");
  MakePath(userPath, dir, "c.udr");
  MakePath(magicPath, dir, "magic.vld");

  CHECK(SC_IsValidDictionary(dictionaryPath));
  /* Five bytes, the mark and a null, are enough here: the call does not vouch for the rest of the
     file. */
  CHECK(SC_IsValidDictionary(magicPath));

  CHECK(SC_SpellInit(&handle) == SC_OK);
  CHECK(handle != NULL);
  SC_SpellOptions(handle, SC_OPT_DEFAULT | SC_OPT_IGNORE_NUMBERS);
  CHECK(SC_SpellOpenMdr(handle, dictionaryPath) == SC_OK);
  CHECK(SC_SpellOpenUdr(handle, userPath) == SC_OK);
  CHECK(SC_SpellAddUdr(handle, (const unsigned char*)"zorbl") == SC_OK);
  CHECK(SC_SpellAddSkip(handle, (const unsigned char*)"xyzzy") == SC_OK);
  CHECK(SC_SpellAddReplace(handle, (const unsigned char*)"teh", (const unsigned char*)"the") == SC_OK);
  SC_SpellFlushLists(handle);

  strcpy(text, "ab zorbl");
  memset(&scb, 0, sizeof scb);
  scb.text = text;
  scb.textLength = (unsigned short)strlen(text);
  scb.proposal = proposal;
  scb.proposalSize = sizeof proposal - 1;
  CHECK(SC_SpellCheckBuffer(handle, &scb) == SC_OK);
  /* "ab" is known from the main dictionary and "zorbl" from the user one, so this needs both to be
     open. */
  CHECK(scb.errorKind == SCB_NO_ERROR);
  (void)SC_SpellSuggest(handle, suggestion);

  /* The file is compared only after this call, when the added word must have been saved. */
  CHECK(SC_SpellCloseUdr(handle, 1) == SC_OK);
  CHECK(SC_SpellCloseMdr(handle) == SC_OK);
  SC_SpellClose(&handle);
  CHECK(handle == NULL);

  {
    char saved[64];
    ReadFile(dir, "c.udr", saved, sizeof saved);
    /* The skipped word and the replacement pair must not get into this file; its one line ends in
       CR LF. */
    CHECK(strcmp(saved, "zorbl\r\n") == 0);
  }
  return failures == 0 ? 0 : 1;
}
