#!/usr/bin/env bash
# Fails when a C or C++ source of the tree differs from .clang-format (Debian's clang-format);
# `bash scripts/check_format.sh --fix` rewrites them in place instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
folders=()
for folder in engine support platform resources settings run shell download tools tests bench; do
  [[ -d "$folder" ]] && folders+=("$folder")
done
mapfile -t sources < <(find "${folders[@]}" -path '*/node_modules' -prune -o -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sort)
if [[ "${1:-}" == --fix ]]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "check_format: the files above differ from .clang-format; bash scripts/check_format.sh --fix formats them" >&2
  exit 1
fi
echo "check_format: ${#sources[@]} files formatted"
