# The checks the command-line tests share, sourced by each: `check NAME COMMAND...` counts a pass
# or names a failure, `same EXPECTED ACTUAL` shows a diff when they differ, and `passes` and
# `failures` hold the counts; `enter_scratch_folder` gives a test its own folder and data
# directory.
failures=0
passes=0
check() { # check NAME COMMAND...
  local name=$1
  shift
  if "$@"; then passes=$((passes + 1)); else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
same() { # same EXPECTED ACTUAL: diff, shown on failure
  diff -u <(printf '%s' "$1") <(printf '%s' "$2") >&2
}
enter_scratch_folder() { # a new folder as $work, removed at exit, made the current one and the data directory
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work" || exit 1
  export VERBALYN_HOME=$work/home
}
