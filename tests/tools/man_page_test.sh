#!/usr/bin/env bash
# The manual page keeps up with the program: every option that `verbalyn --help` and the usage
# of dict, check and device name is in man/verbalyn.1, and every command has its entry; every
# VERBALYN_ variable the sources read is under ENVIRONMENT; and groff formats the page without
# a warning. usage: man_page_test.sh VERBALYN_BINARY MAN_PAGE SOURCE_DIR
set -u
source "$(dirname "$0")/checks.sh"
verbalyn=$(realpath "$1")
page=$(realpath "$2")
sources=$(realpath "$3")
enter_scratch_folder

# The page's text as roff source without escapes for minus signs, fonts and zero widths.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' "$page")
usage=$("$verbalyn" --help; "$verbalyn" dict 2>&1; "$verbalyn" check 2>&1; "$verbalyn" device x 2>&1)
check "the usage texts are there to compare" grep -q 'verbalyn dict import' <<<"$usage"

# Options: -x and --word, not inside a word (de-DE, utf-8); "--no-" stands for the --no- forms.
mapfile -t options < <(grep -oE '(^|[^A-Za-z0-9-])--?[A-Za-z][A-Za-z0-9-]*' <<<"$usage" | sed 's/^[^-]*//' | sort -u)
check "the usage names options" test "${#options[@]}" -gt 20
for option in "${options[@]}"; do
  if [[ $option == *- ]]; then
    pattern="(^|[^A-Za-z0-9-])$option[a-z]"
  else
    pattern="(^|[^A-Za-z0-9-])$option([^A-Za-z0-9-]|$)"
  fi
  check "the manual page names $option" grep -qE -- "$pattern" <<<"$text"
done

# Commands: each word after "verbalyn" in the usage, and dict's, heads an entry of its own.
mapfile -t commands < <( (grep -oE 'verbalyn [a-z]+' <<<"$usage" | awk '{ print $2 }'
  grep -oE 'verbalyn dict [a-z]+' <<<"$usage" | awk '{ print $3 }'
  grep -oE 'dict [a-z]+(\|[a-z]+)+' <<<"$usage" | cut -d' ' -f2 | tr '|' '\n') | sort -u)
check "the usage names commands" test "${#commands[@]}" -ge 11
for command in "${commands[@]}"; do
  check "the manual page has an entry for $command" grep -qE "^\.BR? (dict )?$command( |$)" <<<"$text"
done

# The environment the sources read.
mapfile -t variables < <(grep -rhoE 'getenv\("VERBALYN_[A-Z_]+"\)' "$sources"/tools "$sources"/platform \
  "$sources"/settings "$sources"/run "$sources"/shell "$sources"/download "$sources"/engine |
  sed 's/getenv("\(.*\)")/\1/' | sort -u)
check "the sources read VERBALYN_HOME" grep -qx VERBALYN_HOME < <(printf '%s\n' "${variables[@]}")
environment=$(sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' "$page")
for variable in "${variables[@]}"; do
  check "ENVIRONMENT names $variable" grep -qx "\.B $variable" <<<"$environment"
done

if command -v groff >/dev/null; then
  check "groff formats the page without a warning" same "" "$(groff -man -ww -z "$page" 2>&1)"
else
  echo "SKIPPED: no groff here (scripts/setup.sh installs groff-base): the page's warnings are not checked"
fi

echo "$passes passed, $failures failed"
((failures == 0))
