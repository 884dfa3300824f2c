#!/usr/bin/env bash
# The installed tree: `cmake --install` into a scratch prefix, then the installed programs run
# from a folder with no dictionary beside them and no LD_LIBRARY_PATH: `verbalyn list` finds
# share/verbalyn/english.vld, `verbalyn device` starts the phone from libexec/verbalyn with the
# installed dictionaries, the library carries its soname, a C program built with nothing but
# `pkg-config --cflags --libs verbalyn` checks words with the installed English dictionary, and
# the manual page, the completion and the Enchant provider are where they belong.
# usage: install_test.sh CMAKE BUILD_DIR C_COMPILER SOVERSION
# (VERBALYN_SANITIZED=1: the library is built with AddressSanitizer and UBSan, so the C program is
# built with them too.)
set -u
source "$(dirname "$0")/checks.sh"
cmake=$1
build=$(realpath "$2")
cc=$3
soversion=$4
work=$(mktemp -d)
device_pid=""
cleanup() {
  [[ -n $device_pid ]] && kill "$device_pid" 2>/dev/null && wait "$device_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset LD_LIBRARY_PATH VERBALYN_DICTIONARY_DIR
export VERBALYN_HOME=$work/home

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAILED: cmake --install"
  exit 1
fi
libdir=$(dirname "$(find "$prefix" -name 'libverbalyn.so' -print -quit)")
check "the library is installed in the prefix's lib" test -n "$libdir" -a "${libdir#"$prefix"/}" != "$libdir"
verbalyn=$prefix/bin/verbalyn
data=$prefix/share/verbalyn

# The command, its dictionaries and its settings, from nowhere near the build tree.
check "verbalyn is in bin" test -x "$verbalyn"
check "the English dictionary is in share/verbalyn" test -f "$data/english.vld"
check "with the link the settings name" test "$(readlink "$data/English.vld")" = english.vld
check "and French and German" test -f "$data/french.vld" -a -f "$data/german.vld"
check "no dictionary lies beside the installed program" bash -c "! ls '$prefix/bin'/*.vld 2>/dev/null"
listed=$(printf 'Teh quick brwn fox jumps\n' | "$verbalyn" list 2>"$work/list.err")
check "the installed verbalyn list finds share/verbalyn/english.vld" same $'Teh\nbrwn' "$listed"
check "and says nothing on standard error" test ! -s "$work/list.err"
# loads_installed_library OBJECT: the dynamic loader takes the prefix's libverbalyn.so for it.
loads_installed_library() {
  local found
  found=$(ldd "$1" | sed -n 's/^[[:space:]]*libverbalyn\.so\.[0-9]* => \([^ ]*\) .*/\1/p')
  [[ -n $found && "$(realpath "$found")" == "$(realpath "$libdir/libverbalyn.so.$soversion")" ]]
}
check "and loads the installed library" loads_installed_library "$verbalyn"
check "its suggestions come from the installed dictionary" \
  grep -q '^brwn: brown' <("$verbalyn" suggest brwn)
check "-d names the installed dictionaries" same $'quick\nbrwn' "$(printf 'quick brwn\n' | "$verbalyn" list -d french)"
check "verbalyn -D lists share/verbalyn" grep -qx "Dictionaries in $data (verbalyn -d NAME):" <("$verbalyn" -D)
check "the default language's dictionary is the installed one" \
  grep -q "^\* English	$data/English.vld	$VERBALYN_HOME/english.udr\$" <("$verbalyn" -D)

# The phone: verbalyn-device in libexec/verbalyn, the installed English dictionary copied into the
# phone's program folder.
check "verbalyn-device is in libexec/verbalyn" test -x "$prefix/libexec/verbalyn/verbalyn-device"
"$verbalyn" device --port 0 --data "$work/phone" >"$work/device.out" 2>&1 &
device_pid=$!
for _ in $(seq 100); do
  grep -q '^Verbalyn.s phone: http' "$work/device.out" && break
  kill -0 "$device_pid" 2>/dev/null || break
  sleep 0.1
done
check "verbalyn device starts the installed phone" grep -q '^Verbalyn.s phone: http://127.0.0.1:' "$work/device.out" ||
  cat "$work/device.out"
check "which copies the installed English dictionary" cmp -s "$data/english.vld" "$work/phone/Program Files/Verbalyn/english.vld"
port=$(sed -n 's|^Verbalyn.s phone: http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/device.out")
if [[ -n $port ]] && command -v curl >/dev/null; then
  check "and offers the installed dictionaries for download" \
    grep -q 'french\.vld' <(curl -s "http://127.0.0.1:$port/install/verbalyn/dictionaries.txt")
fi
kill "$device_pid" 2>/dev/null
wait "$device_pid" 2>/dev/null
device_pid=""

# The library: versioned file, soname, and programs that find it by their install RPATH.
soname=$(readelf -d "$libdir/libverbalyn.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
check "libverbalyn.so's soname is libverbalyn.so.$soversion" test "$soname" = "libverbalyn.so.$soversion"
check "the soname names the installed file" test -f "$libdir/$soname"
check "the development link leads to it" test "$(readlink -f "$libdir/libverbalyn.so")" = "$(readlink -f "$libdir/$soname")"
check "the device library is installed with it" test -f "$libdir/libverbalyn-device.so.$soversion"
check "the installed programs need no LD_LIBRARY_PATH" \
  bash -c "! ldd '$verbalyn' '$prefix/libexec/verbalyn/verbalyn-device' '$libdir/$soname' | grep -q 'not found'"

# A C program of someone else's, built against the installed header and library.
check "the C header is in include/verbalyn" test -f "$prefix/include/verbalyn/verbalyn_engine.h"
cat >"$work/client.c" <<'EOF'
/* Opens the installed English dictionary through the SC_ calls and checks two words. */
#include <stdio.h>
#include <string.h>
#include <verbalyn/verbalyn_engine.h>

static unsigned short Kind(void* handle, const char* word) {
  char text[64];
  char proposal[256] = "";
  SCB scb;
  strcpy(text, word);
  memset(&scb, 0, sizeof scb);
  scb.text = text;
  scb.textLength = (unsigned short)strlen(text);
  scb.proposal = proposal;
  scb.proposalSize = sizeof proposal - 1;
  SC_SpellCheckBuffer(handle, &scb);
  return scb.errorKind;
}

int main(int argc, char** argv) {
  SC_CHAR16 path[SC_MAX_PATH];
  char ranked[256];
  void* handle = NULL;
  size_t i;
  int failed = 0;
  if (argc != 2 || strlen(argv[1]) >= SC_MAX_PATH)
    return 2;
  for (i = 0; argv[1][i] != 0; ++i)
    path[i] = (unsigned char)argv[1][i];
  path[i] = 0;
  if (!SC_IsValidDictionary(path) || SC_SpellInit(&handle) != SC_OK || handle == NULL)
    return 3;
  if (SC_SpellOpenMdr(handle, path) != SC_OK) {
    SC_SpellClose(&handle);
    return 4;
  }
  if (Kind(handle, "spelling") != SCB_NO_ERROR) {
    fprintf(stderr, "spelling is reported\n");
    failed = 1;
  }
  if (Kind(handle, "speling") != SCB_WORD_NOT_FOUND) {
    fprintf(stderr, "speling is not reported\n");
    failed = 1;
  }
  if (SC_SpellSuggestRanked(handle, "speling", ranked, sizeof ranked, 6) < 1 || strcmp(ranked, "spelling") != 0) {
    fprintf(stderr, "the first suggestion for speling is not spelling\n");
    failed = 1;
  }
  SC_SpellCloseMdr(handle);
  SC_SpellClose(&handle);
  if (!failed)
    printf("ok\n");
  return failed;
}
EOF
pkgconfig=$libdir/pkgconfig
check "verbalyn.pc is in lib/pkgconfig" test -f "$pkgconfig/verbalyn.pc"
flags=$(PKG_CONFIG_PATH=$pkgconfig pkg-config --cflags --libs verbalyn)
check "pkg-config knows verbalyn" test -n "$flags"
sanitizers=()
[[ -n "${VERBALYN_SANITIZED:-}" ]] && sanitizers=(-fsanitize=address,undefined)
# shellcheck disable=SC2086 # the flags are words
if "$cc" -std=c99 -pedantic-errors -Wall -Wextra -Werror "${sanitizers[@]}" "$work/client.c" -o "$work/client" \
  $flags -Wl,-rpath,"$libdir" 2>"$work/cc.err"; then
  check "the C program checks words with the installed dictionary" same ok "$("$work/client" "$data/english.vld")"
else
  cat "$work/cc.err"
  check "a C program builds with pkg-config --cflags --libs verbalyn" false
fi

# What a person reads and types.
man_page=$prefix/share/man/man1/verbalyn.1
check "the manual page is in share/man/man1" test -f "$man_page"
check "and man shows it" grep -q 'verbalyn' <(MANWIDTH=80 man -l "$man_page" 2>/dev/null)
completion=$prefix/share/bash-completion/completions/verbalyn
check "the bash completion is in share/bash-completion/completions" test -f "$completion"
check "and completes the installed dictionaries' names" grep -qx french < <(bash -c '
  source "$1"
  COMP_WORDS=("$2" -d fren); COMP_CWORD=2; _verbalyn; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$verbalyn")

# The Enchant provider, when the build has one: in Enchant's folder under the prefix, finding the
# installed library from there.
module=$(find "$prefix" -name enchant_verbalyn.so -print -quit)
if [[ -f "$build/bin/enchant_verbalyn.so" ]]; then
  check "the Enchant provider is installed in an enchant-2 folder" test "$(basename "$(dirname "$module")")" = enchant-2
  check "and loads the installed library" loads_installed_library "$module"
  # Loaded as Enchant loads it, it offers and checks with the installed dictionaries.
  cat >"$work/provider.c" <<'EOF'
/* Loads the provider as Enchant does: lists its languages, then checks two words in en_US. */
#include <dlfcn.h>
#include <enchant-provider.h>
#include <glib.h>
#include <stdio.h>

int main(int argc, char** argv) {
  void* module = argc == 2 ? dlopen(argv[1], RTLD_NOW) : NULL;
  EnchantProvider* (*init)(void);
  EnchantProvider* provider;
  EnchantDict* dict;
  char** tags;
  size_t count = 0, i;
  if (module == NULL)
    return 2;
  *(void**)&init = dlsym(module, "init_enchant_provider");
  provider = init != NULL ? init() : NULL;
  if (provider == NULL)
    return 3;
  tags = provider->list_dicts(provider, &count);
  for (i = 0; i < count; ++i)
    printf("%s\n", tags[i]);
  g_strfreev(tags);
  dict = provider->request_dict(provider, "en_US");
  if (dict != NULL) {
    printf("brwn %d brown %d\n", dict->check(dict, "brwn", 4), dict->check(dict, "brown", 5));
    provider->dispose_dict(provider, dict);
  }
  provider->dispose(provider);
  return 0;
}
EOF
  if ! enchant_flags=$(pkg-config --cflags --libs enchant-2 glib-2.0 2>/dev/null); then
    echo "SKIPPED: no Enchant development files here: the installed provider is not loaded"
  # shellcheck disable=SC2086 # the flags are words
  elif "$cc" -std=c99 "${sanitizers[@]}" "$work/provider.c" -o "$work/provider" $enchant_flags -ldl 2>"$work/cc.err"; then
    answers=$("$work/provider" "$module")
    check "the installed provider offers the installed English dictionary" grep -qx en_US <<<"$answers"
    check "and French, from share/verbalyn" grep -qx fr_FR <<<"$answers"
    check "and checks with it" grep -qx 'brwn 1 brown 0' <<<"$answers"
  else
    cat "$work/cc.err"
    check "a program that loads the provider builds" false
  fi
fi

echo "$passes passed, $failures failed"
((failures == 0))
