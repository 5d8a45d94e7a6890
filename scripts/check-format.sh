#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what the root .clang-format
# makes of it, naming the files. With --fix, formats them in place.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/install-missing.sh"
install_missing format -- clang-format-14
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  clang-format-14 -i "${files[@]}"
  exit 0
fi
# One run over every file; the files named in its complaints are the drift.
status=0
report="$(clang-format-14 --dry-run --Werror "${files[@]}" 2>&1)" || status=$?
mapfile -t drift < <(printf '%s\n' "$report" |
  sed -n 's/^\(.*\.[ch]p*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if ((${#drift[@]})); then
  echo "check-format: ${#drift[@]} file(s) differ from .clang-format" \
    "(scripts/check-format.sh --fix formats them):" >&2
  printf '  %s\n' "${drift[@]}" >&2
  exit 1
fi
if ((status)); then
  printf 'check-format: clang-format failed:\n%s\n' "$report" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files as .clang-format makes them"
