#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ source is not in the house style (.clang-format).
#   scripts/check-format.sh            every tracked source
#   scripts/check-format.sh --staged   the staged version of the sources a commit is about to change
set -euo pipefail
cd "$(dirname "$0")/.."
patterns=('*.cpp' '*.h')
if [ "${1:-}" = --staged ]; then
    mapfile -t files < <(git diff --cached --name-only --diff-filter=ACMR -- "${patterns[@]}")
    read_file() { git show ":$1"; }
else
    mapfile -t files < <(git ls-files -- "${patterns[@]}")
    read_file() { cat "$1"; }
fi
off=()
for f in "${files[@]}"; do
    read_file "$f" | clang-format --dry-run --Werror --assume-filename="$f" >/dev/null 2>&1 || off+=("$f")
done
if [ ${#off[@]} -ne 0 ]; then
    echo "Not formatted (run clang-format -i on them):"
    printf '  %s\n' "${off[@]}"
    exit 1
fi
