#!/usr/bin/env bash
# Takes screenshots of the diary for a look at its layout and for its metainfo: the calendar view and
# every page of the memo view, as PNG files in OUT (default ./screenshots). Qt draws them itself
# (build/dovetide-screenshots, made by `make build`) on its offscreen platform, from a small sample
# store in a temporary folder, so no X server is needed and no real diary is touched.
#   scripts/screenshots.sh [TOOL] [OUT]
set -euo pipefail

tool=$(realpath "${1:-build/dovetide-screenshots}")
out=$(realpath -m "${2:-screenshots}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
printf 'Ring the garage about the brakes\r\nBirthday card for Anna' >Jotter.txt
printf 'Dear Diary,\r\nYours sincerely\r\n' >phrase.txt
printf '06.00\r\n06.15\r\n12.30\r\nMidnight\r\n' >times.txt
printf 'persmemo\r\n14/12/2026\r\nMonday\r\nDentist at nine, then the market' >personal.txt
printf 'busmemo\r\nQuarterly figures due on Friday' >business.txt
printf -- '-2147483643\r\n-2147483640\r\n\r\nReminder Message\r\n12' >conf.txt
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$tool" "$out"
echo "Screenshots in $out"
