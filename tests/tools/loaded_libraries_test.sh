#!/usr/bin/env bash
# What a process that checks text loads: `verbalyn list`, the ispell pipe and the Enchant provider
# load none of the libraries only the phone's screen and download need (FreeType, zlib, libpng,
# libcurl, TLS), and the commands at most 10 shared objects, none of which sets up the C++
# standard streams at start (<iostream>, whose locale costs more memory than a check); the phone
# program exports its five hook calls. usage: loaded_libraries_test.sh VERBALYN_BINARY PHONE_PROGRAM [ENCHANT_MODULE]
# (VERBALYN_SANITIZED=1: the sanitizers' runtimes come on top, so the count is not checked).
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
phone=$(realpath "$2")
module=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VERBALYN_HOME=$work/home
emulator_only='libfreetype|libz\.|libpng|libbrotli|libcurl|libssl|libcrypto|libgnutls'

# loaded COMMAND...: the shared objects the dynamic loader loads for the command, one a line.
loaded() {
  LD_DEBUG=files "$@" 2>&1 >/dev/null </dev/null | sed -n 's/.*file=\([^ ]*\) \[0\];  generating link map.*/\1/p' | sort -u
}
none_of_the_emulators() { ! grep -E "$emulator_only" <<<"$1"; }
at_most_ten() { (( $(wc -l <<<"$1") + 1 <= 10 )) || { echo "$1" >&2; false; }; } # and the vDSO

for command in "list" "-a"; do
  objects=$(loaded "$verbalyn" $command)
  check "verbalyn $command loads libverbalyn.so" grep -q 'libverbalyn\.so' <<<"$objects"
  check "verbalyn $command loads none of the emulator's libraries" none_of_the_emulators "$objects"
  [[ -n "${VERBALYN_SANITIZED:-}" ]] || check "verbalyn $command loads at most 10 shared objects" at_most_ten "$objects"
done

# The objects of the command that the loader starts (libstdc++ sets up its streams only for those
# that ask, through ios_base::Init).
for object in "$verbalyn" "$(dirname "$verbalyn")"/libverbalyn*.so; do
  check "$(basename "$object") does not set up the standard streams at start" \
    bash -c "! nm -D --undefined-only '$object' | grep -q _ZNSt8ios_base4InitC1Ev"
done

if [[ -n "$module" ]]; then
  check "the Enchant provider needs none of the emulator's libraries" none_of_the_emulators "$(ldd "$module")"
fi

exports=$(nm -D --defined-only "$phone" | awk '{ print $3 }')
for call in SetKeyboardHook DestroyKeyboardHook SetHotKey IsSelectMode SetSelectMode; do
  check "the phone program exports $call" grep -qx "$call" <<<"$exports"
done

echo "$passes passed, $failures failed"
((failures == 0))
