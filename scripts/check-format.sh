#!/usr/bin/env bash
# Fails, listing the files, when a C++ source differs from the project's .clang-format style.
# Usage: scripts/check-format.sh        (scripts/check-format.sh --fix rewrites them instead)
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = "--fix" ] && fix=1
bad=()
while IFS= read -r -d '' f; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    if ((fix)); then clang-format -i --style=file "$f"; else bad+=("$f"); fi
  fi
done < <(find src apps tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ((${#bad[@]})); then
  echo "Not in the project's format (run scripts/check-format.sh --fix):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
