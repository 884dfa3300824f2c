#!/usr/bin/env bash
# Installs what the build, the tests and the default dictionary need, from Debian's packages.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang libclang-rt-14-dev
  clang-format # the one format of the sources, which the tests check
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev # the device's HTTP client
  libfreetype-dev fonts-dejavu-core zlib1g-dev # the device's glyphs, and its screenshots as PNG
  wamerican # the English word list the default dictionary is built from
  scowl # how common each English word is, for the order of ranked suggestions
  emacs-nox # the editor the ispell pipe is tested with
  pkg-config libenchant-2-dev enchant-2 # the Enchant provider, and Enchant's tools that test it
  time tmux # peak memory and a real terminal in the command-line tests
  groff-base man-db # the manual page's check for warnings, and `man verbalyn`
  libcpp-httplib-dev # the web server of `verbalyn device`
  wfrench wngerman # the word lists of the French and German dictionaries `verbalyn device` offers
  # the hunspell dictionaries imported into the languages ISO 8859-1 can write
  hunspell-fr hunspell-de-de hunspell-es hunspell-it hunspell-pt-br hunspell-pt-pt hunspell-nl
  hunspell-da hunspell-sv hunspell-no hunspell-ca hunspell-en-gb
  chromium # the browser that the phone's end-to-end test drives
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
