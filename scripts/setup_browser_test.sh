#!/usr/bin/env bash
# The browser test's own set-up, which only scripts/test.sh needs: Node.js with npm (Debian's,
# unless the machine has its own) and Playwright, as its lock file pins it (it uses Debian's
# chromium, which scripts/setup.sh installs, and never downloads a browser of its own).
set -euo pipefail
if ! command -v npm >/dev/null; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  echo "setup: installing nodejs npm"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null
fi
top=$(cd "$(dirname "$0")/.." && pwd)
emulator="$top/tests/emulator"
if [[ ! -f "$emulator/node_modules/.package-lock.json" || "$emulator/package-lock.json" -nt "$emulator/node_modules/.package-lock.json" ]]; then
  echo "setup: npm ci in tests/emulator"
  (cd "$emulator" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
