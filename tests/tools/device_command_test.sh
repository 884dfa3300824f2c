#!/usr/bin/env bash
# `verbalyn device` beside a running one: a port in use and a data folder in use are refused with
# exit code 2, and neither is shared nor emptied. usage: device_command_test.sh VERBALYN_BINARY
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
work=$(mktemp -d)
export VERBALYN_HOME=$work/home
first=
trap '[[ -n "$first" ]] && kill "$first" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

"$verbalyn" device --port 0 --data "$work/one" > "$work/first.out" 2>&1 &
first=$!
port=
for _ in $(seq 200); do # the phone prints its address once it listens
  port=$(sed -n 's|.*127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/first.out")
  [[ -n "$port" ]] && break
  sleep 0.05
done
check "the first phone starts" test -n "$port"
touch "$work/one/keep"

"$verbalyn" device --port "$port" --data "$work/two" > "$work/second.out" 2>&1
check "a port in use is refused with exit code 2" test $? -eq 2
check "and said so" grep -q "port $port on 127.0.0.1 is taken" "$work/second.out"

"$verbalyn" device --port 0 --data "$work/one" > "$work/third.out" 2>&1
check "a data folder in use is refused with exit code 2" test $? -eq 2
check "and said so" grep -q "is in use by another running device" "$work/third.out"
check "and left as it was" test -f "$work/one/keep"
check "the first phone still runs" kill -0 "$first"

echo "$passes passed, $failures failed"
((failures == 0))
