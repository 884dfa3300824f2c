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

#endif /* VERBALYN_ENGINE_H */
