#!/usr/bin/env bash
# Fails when a C++ file is not formatted as .clang-format says, listing the files and printing
# the command that formats them. Usage: scripts/check-format.sh [FILE...]
# (default: every tracked .cpp and .h). CLANG_FORMAT names another clang-format binary.
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=${CLANG_FORMAT:-clang-format}
command -v "$fmt" >/dev/null || { echo "check-format: $fmt not found (apt-get install clang-format)" >&2; exit 2; }
if [ $# -gt 0 ]; then files=("$@"); else mapfile -t files < <(git ls-files '*.cpp' '*.h'); fi
[ ${#files[@]} -gt 0 ] || { echo "check-format: no files"; exit 0; }
# One clang-format per file, in parallel; each prints the name of a file it would change.
export fmt
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
                   xargs -0 -P "$(nproc)" -I{} sh -c '"$fmt" --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} |
                   sort)
if [ ${#bad[@]} -gt 0 ]; then
  printf '  %s\n' "${bad[@]}" >&2
  echo "check-format: ${#bad[@]} of ${#files[@]} files are not formatted; to format them:" >&2
  if [ $# -gt 0 ]; then
    echo "  $fmt -i ${bad[*]}" >&2
  else
    echo "  git ls-files '*.cpp' '*.h' | xargs $fmt -i" >&2
  fi
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
